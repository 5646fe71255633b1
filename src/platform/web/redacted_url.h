#pragma once

#include <string>
#include <string_view>

namespace platform::web {

// An address fit for the log and the reports: any "user:password@" (or "user@") of its
// authority becomes "***@", so credentials in a configured base address never leave the device.
class RedactedUrl {
public:
    static std::string Of(std::string_view url);
};

}  // namespace platform::web
