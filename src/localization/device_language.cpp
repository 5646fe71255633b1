/*
 * Maps the system's preferred locale to a LanguageId. Current asks SDL first and turns to the
 * environment variables when SDL gives no list or a first entry without a language; a first entry
 * whose language is not in the table stays Unknown. Both routes end in FromCodes, the environment
 * one by way of FromLocaleName, which cuts a locale name into language and country.
 */
#include "localization/device_language.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/ascii.h"

namespace localization {

namespace {

using engine::core::EqualsIgnoreCase;

struct CodeToLanguage {
    std::string_view code;
    LanguageId language;
};

// ISO 639 codes, with the old ones Android still reports ("iw", "in").
constexpr CodeToLanguage Codes[] = {
    {"af", LanguageId::Afrikaans},     {"ar", LanguageId::Arabic},
    {"eu", LanguageId::Basque},        {"be", LanguageId::Belarusian},
    {"bg", LanguageId::Bulgarian},     {"ca", LanguageId::Catalan},
    {"zh", LanguageId::Chinese},       {"cs", LanguageId::Czech},
    {"da", LanguageId::Danish},        {"nl", LanguageId::Dutch},
    {"en", LanguageId::English},       {"et", LanguageId::Estonian},
    {"fo", LanguageId::Faroese},       {"fi", LanguageId::Finnish},
    {"fr", LanguageId::French},        {"de", LanguageId::German},
    {"el", LanguageId::Greek},         {"he", LanguageId::Hebrew},
    {"iw", LanguageId::Hebrew},        {"hu", LanguageId::Hungarian},
    {"is", LanguageId::Icelandic},     {"id", LanguageId::Indonesian},
    {"in", LanguageId::Indonesian},    {"it", LanguageId::Italian},
    {"ja", LanguageId::Japanese},      {"ko", LanguageId::Korean},
    {"lv", LanguageId::Latvian},       {"lt", LanguageId::Lithuanian},
    {"nb", LanguageId::Norwegian},     {"nn", LanguageId::Norwegian},
    {"no", LanguageId::Norwegian},     {"pl", LanguageId::Polish},
    {"pt", LanguageId::Portuguese},    {"ro", LanguageId::Romanian},
    {"ru", LanguageId::Russian},       {"sr", LanguageId::SerboCroatian},
    {"hr", LanguageId::SerboCroatian}, {"bs", LanguageId::SerboCroatian},
    {"sh", LanguageId::SerboCroatian}, {"sk", LanguageId::Slovak},
    {"sl", LanguageId::Slovenian},     {"es", LanguageId::Spanish},
    {"sv", LanguageId::Swedish},       {"th", LanguageId::Thai},
    {"tr", LanguageId::Turkish},       {"uk", LanguageId::Ukrainian},
    {"vi", LanguageId::Vietnamese},
};

// The first variable that is set and not empty decides, even when it names no listed language:
// LC_ALL=C gives Unknown although LANG may be de_DE.
LanguageId FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return DeviceLanguage::FromLocaleName(value);
        }
    }
    return LanguageId::Unknown;
}

}  // namespace

// Stops at the first entry with this code, ignoring case. Outside Chinese the country plays no
// part, so pt_BR and pt_PT are both Portuguese.
LanguageId DeviceLanguage::FromCodes(std::string_view language, std::string_view country) {
    for (const CodeToLanguage& entry : Codes) {
        if (!EqualsIgnoreCase(entry.code, language)) {
            continue;
        }
        if (entry.language != LanguageId::Chinese) {
            return entry.language;
        }
        // Script names are accepted in the country's place, because "zh-Hans" splits into "zh" and
        // "Hans".
        if (EqualsIgnoreCase(country, "CN") || EqualsIgnoreCase(country, "SG") ||
            EqualsIgnoreCase(country, "Hans")) {
            return LanguageId::ChineseSimplified;
        }
        if (EqualsIgnoreCase(country, "TW") || EqualsIgnoreCase(country, "HK") ||
            EqualsIgnoreCase(country, "MO") || EqualsIgnoreCase(country, "Hant")) {
            return LanguageId::ChineseTraditional;
        }
        // Chinese without a country, or with one not listed above, keeps the general value.
        return LanguageId::Chinese;
    }
    return LanguageId::Unknown;
}

LanguageId DeviceLanguage::FromLocaleName(std::string_view localeName) {
    // "language[_-]country[.charset][@modifier]"; a list ("pt_BR:en") gives its first entry.
    localeName = localeName.substr(0, localeName.find(':'));
    // When a mark is absent the search gives npos and substr keeps the whole text. "pt_BR.UTF-8"
    // becomes "pt_BR" here, then "pt" and "BR" below.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    size_t separator = localeName.find_first_of("_-");
    std::string_view language = localeName.substr(0, separator);
    // The missing separator needs its own case: npos + 1 wraps to 0, so "ru" would become its own
    // country.
    std::string_view country =
        separator == std::string_view::npos ? std::string_view() : localeName.substr(separator + 1);
    return FromCodes(language, country);
}

LanguageId DeviceLanguage::Current() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return FromEnvironment();
    }
    LanguageId language = LanguageId::Unknown;
    // SDL ends the array with an entry whose language is null, so an empty list shows up as a null
    // first language.
    bool isReported = locales[0].language != nullptr;
    if (isReported) {
        language =
            FromCodes(locales[0].language, locales[0].country != nullptr ? locales[0].country : "");
    }
    // Freed only now, because FromCodes reads strings that belong to this list.
    SDL_free(locales);
    return isReported ? language : FromEnvironment();
}

}  // namespace localization
