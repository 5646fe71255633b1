#pragma once

#include <exception>
#include <string>

namespace loaders {

// A readable stack trace for error reports. C++ exceptions carry none, so this is the stack of
// the code that caught the failure: one frame per line, innermost first.
class StackTrace {
public:
    static std::string Current();
    // "<exception type>: <message>", then the current stack.
    static std::string Describe(const std::exception_ptr& error);
};

}  // namespace loaders
