#pragma once

#include <stdexcept>
#include <string>

namespace platform::shell {

// A failure of the content opener (the Android side's error, on the desktop our own). When no
// application takes the file, the message contains "ActivityNotFoundException", as the
// Android system's failure does; every other failure has a message of its own.
class ContentOpenerError : public std::runtime_error {
public:
    explicit ContentOpenerError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::shell
