#pragma once

#include <functional>
#include <string>

namespace widgets {

// Opens an address (a privacy policy, the store page) in the system's browser. One that cannot
// be opened (no browser, an opener that failed) is not lost: it is copied to the clipboard and
// the system message box says so, with the address.
class AddressOpener {
public:
    using Message = std::function<std::string(const std::string& address)>;

    static void Open(const std::string& address);
    // The box's text for an address; the app gives one in the current language (English by
    // default).
    static void SetFailureMessage(Message message);
    static std::string FailureMessage(const std::string& address);
};

}  // namespace widgets
