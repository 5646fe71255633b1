#pragma once

#include <stdexcept>
#include <string>

namespace catalogue {

// An item's name or description file could not be read as its format says. The message names
// the file kind and the place at fault ("addon name file: Name[2].Language: ...").
class ContentFileParseError : public std::runtime_error {
public:
    explicit ContentFileParseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace catalogue
