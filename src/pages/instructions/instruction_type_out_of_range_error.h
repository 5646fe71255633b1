#pragma once

#include <stdexcept>
#include <string>

namespace pages::instructions {

// An instruction page was asked for a kind that has no instruction content (a
// value outside the enumeration). what() is the message; ParamName() names the field that
// received the value.
class InstructionTypeOutOfRangeError : public std::out_of_range {
public:
    InstructionTypeOutOfRangeError()
        : std::out_of_range("Not expected instruction value"), _paramName("_instructionType") {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace pages::instructions
