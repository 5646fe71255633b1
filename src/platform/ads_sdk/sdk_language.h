#pragma once

#include <string>

namespace platform::ads_sdk {

// The language the stand-in networks serve their texts in: a two-letter code.
class SdkLanguage {
public:
    // The configured code when not empty, else the device's first preferred language (SDL's
    // preferred locales, then LC_ALL, LC_MESSAGES, LANG), else "en".
    static std::string Resolve(const std::string& configuredCode);
};

}  // namespace platform::ads_sdk
