/*
 * Settles the language by asking one source after another, where an empty string means "no answer,
 * try the next one".
 */
#include "platform/ads_sdk/sdk_language.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/ascii.h"

namespace platform::ads_sdk {

namespace {

// "pt_BR.UTF-8" → "pt"; "C" and "POSIX" name no language.
std::string CodeOf(const char* locale) {
    if (locale == nullptr) {
        return {};
    }
    std::string code;
    for (const char* c = locale; *c != '\0' && *c != '_' && *c != '-' && *c != '.'; ++c) {
        code += engine::core::ToLowerAscii(*c);
    }
    // Only the length is checked, so "fil" is dropped as well and Resolve moves on to its next
    // source.
    if (code.size() != 2) {
        return {};
    }
    return code;
}

std::string FromSdl() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return {};
    }
    // CodeOf copies the text into a string of its own, so the list can be freed before the code is
    // returned.
    std::string code = CodeOf(locales[0].language);
    SDL_free(locales);
    return code;
}

}  // namespace

std::string SdkLanguage::Resolve(const std::string& configuredCode) {
    if (!configuredCode.empty()) {
        // This path goes round CodeOf, so a configured value must already be a bare code.
        return engine::core::ToLowerAscii(configuredCode);
    }
    if (std::string code = FromSdl(); !code.empty()) {
        return code;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string code = CodeOf(std::getenv(variable)); !code.empty()) {
            return code;
        }
    }
    return "en";
}

}  // namespace platform::ads_sdk
