#pragma once

#include <stdexcept>
#include <string>

namespace app {

// A call that the object's current state does not allow (hiding the last page of an empty
// stack). Escape handling wraps it with the page's name as the outer message.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace app
