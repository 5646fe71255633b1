/*
 * Falls back from the asked language to English to an empty string. The match is case-sensitive,
 * and the library's reader stores lower-case codes.
 */
#include "platform/ads_sdk/house_ad_creative.h"

namespace platform::ads_sdk {

std::string HouseAdCreative::TextIn(const Texts& texts, std::string_view languageCode) {
    if (auto found = texts.find(languageCode); found != texts.end()) {
        return found->second;
    }
    if (auto english = texts.find("en"); english != texts.end()) {
        return english->second;
    }
    return {};
}

}  // namespace platform::ads_sdk
