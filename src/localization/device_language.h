#pragma once

#include <string_view>

#include "localization/language_id.h"

namespace localization {

// The device's interface language as a LanguageId. On the desktop that is the first of the
// system's preferred locales (SDL_GetPreferredLocales), or LC_ALL, LC_MESSAGES, then LANG when
// SDL reports none. Anything that names no language of ours is Unknown.
class DeviceLanguage {
public:
    static LanguageId Current();

    // One locale name: "pt_BR.UTF-8", "pt-BR", "zh_TW", "ru", "C". The language code decides,
    // the country only for Chinese (CN, SG: simplified; TW, HK, MO: traditional).
    static LanguageId FromLocaleName(std::string_view localeName);
    static LanguageId FromCodes(std::string_view language, std::string_view country);
};

}  // namespace localization
