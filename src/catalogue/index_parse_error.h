#pragma once

#include <stdexcept>
#include <string>

namespace catalogue {

// The catalogue index could not be read as a list of entries. The message names the entry and
// member at fault, so a broken index on the server can be found from one log line.
class IndexParseError : public std::runtime_error {
public:
    explicit IndexParseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace catalogue
