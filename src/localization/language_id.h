/*
 * Numbers the languages and converts between a number, the enum value and its name. The enum value
 * is the index into LanguageIdNames, and both range checks use that table's size, so the numbers
 * must run without gaps in the table's order.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace localization {

// The languages. The numbers are stored in the settings and written in content files, so they
// never change.
enum class LanguageId : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    // Unknown is an ordinary value with a name, so LanguageIdFromNumber(42) returns it; 43 is the
    // first number refused.
    Unknown = 42,
};

// Norwegian = 26 finds its name at index 26. The size is written out, so a new language needs it
// raised as well as a name in the right position; a missing name at the end would compile and read
// as empty text.
inline constexpr std::array<std::string_view, 43> LanguageIdNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// The language with this number, or none when the number names no language.
constexpr std::optional<LanguageId> LanguageIdFromNumber(int64_t number) {
    // Tested in 64 bits before the cast, which would otherwise cut a large number down to a valid
    // one: 4294967296 would become 0, Afrikaans.
    if (number < 0 || number >= static_cast<int64_t>(LanguageIdNames.size())) {
        return std::nullopt;
    }
    return static_cast<LanguageId>(number);
}

constexpr std::string_view ToString(LanguageId language) {
    auto index = static_cast<int64_t>(language);
    // A cast can put any int32_t into a LanguageId, so the index is checked before the table is
    // read.
    if (index < 0 || index >= static_cast<int64_t>(LanguageIdNames.size())) {
        return "LanguageId(?)";
    }
    return LanguageIdNames[static_cast<size_t>(index)];
}

// German prints as "German (15)". A value outside the table still shows its number: "LanguageId(?)
// (50)".
inline std::ostream& operator<<(std::ostream& out, LanguageId language) {
    return out << ToString(language) << " (" << static_cast<int32_t>(language) << ")";
}

}  // namespace localization
