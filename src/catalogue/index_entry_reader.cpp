/*
 * Turns the optional members of one index entry into typed fields, one member per call of
 * ReadMember. ReadMember matches the name, empties the field, then hands the JSON value to the
 * reader for that member. A reader that finds a wrong type or shape throws MemberError, which
 * ReadMember catches and words as a single error text, so the field stays empty and the entry
 * survives. Texts that are kept go through the caller's KeyStorage, and the entry holds only views
 * of them, so that storage must outlive the entry. Dates pass through ParseIsoDate, which is pure
 * text arithmetic and touches no shared state.
 */
#include "catalogue/index_entry_reader.h"

#include <set>
#include <stdexcept>
#include <string>

#include "catalogue/content_file_parser.h"
#include "catalogue/json_type_name.h"
#include "engine/core/ascii.h"
#include "engine/core/log.h"

namespace catalogue {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Thrown inside this file only; the reader turns it into a log entry and a dropped member.
class MemberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives no position, because the catch in ReadMember puts the entry number and member name in
// front.
[[noreturn]] void FailType(const char* expected, element_type found) {
    throw MemberError(std::string("expected ") + expected + ", found " + JsonTypeName(found));
}

// For faults inside the "Names" list, where `place` is the position, as in "[2].Language".
[[noreturn]] void FailTypeAt(const std::string& place, const char* expected, element_type found) {
    throw MemberError(place + ": expected " + expected + ", found " + JsonTypeName(found));
}

// The exact comparison comes first, so a name in its usual spelling skips the case-folding one.
bool IsMember(std::string_view name, std::string_view canonical) {
    return name == canonical || engine::core::EqualsIgnoreCase(name, canonical);
}

// Cuts a validated UTF-8 text after maxCharacters code points, as the name file's reader does.
std::string_view ClipView(std::string_view text, size_t maxCharacters) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character, so only first bytes are counted. With a
        // limit of 200 the 201st first byte ends the view, which therefore never splits a
        // character.
        if ((byte & 0xC0) != 0x80 && characters++ == maxCharacters) {
            return text.substr(0, i);
        }
    }
    return text;
}

ContentKind ReadKind(element value) {
    if (value.type() == element_type::NULL_VALUE) {
        return ContentKind::None;
    }
    if (value.type() != element_type::STRING) {
        FailType("a string or null", value.type());
    }
    // A string that names no known kind gives None without an error; only a wrong JSON type is
    // reported.
    return ContentKindFromText(value.get_string().value_unsafe());
}

localization::LanguageId ReadLanguage(const std::string& place, element value) {
    std::optional<localization::LanguageId> language;
    if (value.type() == element_type::INT64) {
        // simdjson reports UINT64 only for numbers above the int64_t range. Such a number leaves
        // `language` empty and so gets the "no language has the number" message below instead of a
        // type error.
        language = localization::LanguageIdFromNumber(value.get_int64().value_unsafe());
    } else if (value.type() != element_type::UINT64) {
        FailTypeAt(place + ".Language", "a language number", value.type());
    }
    if (!language) {
        throw MemberError(place + ".Language: no language has the number " +
                          simdjson::to_string(value));
    }
    return *language;
}

// None means an entry that is well formed but has no text; a malformed one throws and so costs the
// whole list.
std::optional<IndexName> ReadName(const std::string& place, element value, KeyStorage& storage) {
    if (value.type() != element_type::OBJECT) {
        FailTypeAt(place, "an object with \"Language\" and \"Item\"", value.type());
    }
    std::optional<localization::LanguageId> language;
    std::string_view item;
    simdjson::dom::object object = value.get_object().value_unsafe();  // the type was tested
    for (auto field : object) {
        if (IsMember(field.key, "Language")) {
            language = ReadLanguage(place, field.value);
        } else if (IsMember(field.key, "Item")) {
            if (field.value.type() == element_type::STRING) {
                item = field.value.get_string().value_unsafe();
            } else if (field.value.type() != element_type::NULL_VALUE) {
                FailTypeAt(place + ".Item", "a string or null", field.value.type());
            } else {
                // A later null wipes an earlier "Item", so the last value given wins here too.
                item = {};
            }
        }
    }
    // Tested before the empty text, so an entry without "Language" is an error even when it has no
    // "Item".
    if (!language) {
        throw MemberError(place + ": member \"Language\" is missing");
    }
    if (item.empty()) {
        return std::nullopt;  // nothing to search for
    }
    // Clipped before it is added, so the storage receives only the part that is kept.
    return IndexName{*language, storage.Add(ClipView(item, ContentFileParser::MaxNameCharacters))};
}

// Fills a local list and returns it only when every entry was read, so one bad entry leaves the
// item with no index names rather than some of them.
std::vector<IndexName> ReadNames(element value, KeyStorage& storage) {
    std::vector<IndexName> names;
    if (value.type() == element_type::NULL_VALUE) {
        return names;
    }
    if (value.type() != element_type::ARRAY) {
        FailType("an array of language entries", value.type());
    }
    std::set<localization::LanguageId> seen;
    size_t index = 0;
    simdjson::dom::array array = value.get_array().value_unsafe();  // the type was tested
    for (element entry : array) {
        // Counts entries without text as well, so the number in a message is the position in the
        // document.
        const std::string place = "[" + std::to_string(index++) + "]";
        std::optional<IndexName> name = ReadName(place, entry, storage);
        // An entry without text does not claim its language: an empty and a filled entry for the
        // same one may stand together.
        if (name && !seen.insert(name->Language).second) {
            throw MemberError(place + ": language " +
                              std::string(localization::ToString(name->Language)) +
                              " is named twice");
        }
        if (name) {
            names.push_back(*name);
        }
    }
    return names;
}

std::optional<int64_t> ReadUpdated(element value) {
    if (value.type() == element_type::NULL_VALUE) {
        return std::nullopt;
    }
    if (value.type() != element_type::STRING) {
        FailType("an ISO 8601 date or date-time string", value.type());
    }
    std::string_view text = value.get_string().value_unsafe();
    std::optional<int64_t> seconds = IndexEntryReader::ParseIsoDate(text);
    // An empty string ends here as an error, while null above just means no date.
    if (!seconds) {
        throw MemberError("\"" + std::string(text) + "\" is not an ISO 8601 date or date-time");
    }
    return seconds;
}

// Takes both integer types because simdjson gives INT64 up to 2^63 - 1 and UINT64 beyond it. A
// number written with a fraction or exponent, such as 12.0, is a double and is refused.
std::optional<uint64_t> ReadSize(element value) {
    switch (value.type()) {
        case element_type::NULL_VALUE:
            return std::nullopt;
        case element_type::UINT64:
            return value.get_uint64().value_unsafe();
        case element_type::INT64:
            if (value.get_int64().value_unsafe() >= 0) {
                return static_cast<uint64_t>(value.get_int64().value_unsafe());
            }
            throw MemberError("expected a whole number of bytes, found " +
                              simdjson::to_string(value));
        default:
            FailType("a whole number of bytes", value.type());
    }
}

std::optional<std::string_view> ReadSha256(element value, KeyStorage& storage) {
    if (value.type() == element_type::NULL_VALUE) {
        return std::nullopt;
    }
    if (value.type() != element_type::STRING) {
        FailType("a string of 64 hex digits", value.type());
    }
    std::string text(value.get_string().value_unsafe());
    bool isHex = text.size() == 64;
    // Letters are lowered while they are checked, so hashes that differ only in case are stored as
    // the same text.
    for (char& c : text) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        isHex = isHex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    }
    if (!isHex) {
        // The quoted text is cut at 80 bytes so that a huge string cannot flood the log.
        throw MemberError("expected 64 hex digits, found \"" + text.substr(0, 80) + "\"");
    }
    return storage.Add(text);
}

void SetFileSha256(IndexEntry& read, uint32_t place, std::optional<std::string_view> hash) {
    // The list grows only for a real hash: clearing a place past its end does nothing, and an
    // entry without hashes keeps an empty list. Setting place 2 in an empty list makes three
    // elements, with empty views at 0 and 1.
    if (place >= read.FileSha256s.size()) {
        if (!hash) {
            return;
        }
        read.FileSha256s.resize(place + 1);
    }
    read.FileSha256s[place] = hash.value_or(std::string_view());
}

// Clears the screenshots' hashes (another "ImageSha256s" replaces the earlier one whole).
void ClearImageSha256s(IndexEntry& read) {
    // The three places before FirstImageHash belong to other members and must stay.
    if (read.FileSha256s.size() > IndexEntry::FirstImageHash) {
        read.FileSha256s.resize(IndexEntry::FirstImageHash);
    }
}

// Every hash is checked before any is kept: a list with a bad element is dropped whole.
void ReadImageSha256s(element value, KeyStorage& storage, IndexEntry& read) {
    if (value.type() == element_type::NULL_VALUE) {
        return;
    }
    if (value.type() != element_type::ARRAY) {
        FailType("an array of strings of 64 hex digits", value.type());
    }
    // A null element is kept as none, so the hashes after it do not move up. For [null, h] place 3
    // stays empty and h lands at place 4.
    std::vector<std::optional<std::string_view>> hashes;
    size_t index = 0;
    simdjson::dom::array array = value.get_array().value_unsafe();  // the type was tested
    for (element hash : array) {
        try {
            hashes.push_back(ReadSha256(hash, storage));
        } catch (const MemberError& error) {
            // Thrown again with the element's position, which ReadSha256 does not know.
            throw MemberError("[" + std::to_string(index) + "]: " + error.what());
        }
        ++index;
    }
    for (size_t i = 0; i < hashes.size(); ++i) {
        SetFileSha256(read, IndexEntry::FirstImageHash + static_cast<uint32_t>(i), hashes[i]);
    }
}

// Reads `count` decimal digits at `at`; -1 when any is missing.
int Digits(std::string_view text, size_t at, size_t count) {
    // Callers rely on this bound: a text that ends too early yields -1 and fails their range
    // checks. They ask for at most four digits, so the value cannot overflow.
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 2026-03-01 the era is 5, the year of it 26 and the
    // day of the year 0, so dayOfEra is 9496 and the result 730485 + 9496 - 719468 = 20513.
    return era * 146097 + dayOfEra - 719468;
}

// `month` must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool isLeap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && isLeap ? 29 : days[month - 1];
}

// "Z", "+03", "+0300", "+03:00" or "-…" at the end of a date-time; false for anything else.
bool ParseOffset(std::string_view rest, int64_t& offsetSeconds) {
    offsetSeconds = 0;
    if (rest.empty() || rest == "Z" || rest == "z") {
        return true;
    }
    if (rest[0] != '+' && rest[0] != '-') {
        return false;
    }
    // May be -1 here; the range check after the length tests refuses it.
    const int hours = Digits(rest, 1, 2);
    int minutes = 0;
    if (rest.size() == 6 && rest[3] == ':') {
        minutes = Digits(rest, 4, 2);
    } else if (rest.size() == 5) {
        minutes = Digits(rest, 3, 2);
    } else if (rest.size() != 3) {
        return false;
    }
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
        return false;
    }
    // Positive east of UTC, so "+03:00" gives 10800, which ParseTime subtracts.
    offsetSeconds = (rest[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

// "HH:MM[:SS[.fff]]" then the offset, as seconds into the day; none when malformed.
std::optional<int64_t> ParseTime(std::string_view text) {
    const int hour = Digits(text, 0, 2);
    const int minute = text.size() >= 5 && text[2] == ':' ? Digits(text, 3, 2) : -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return std::nullopt;
    }
    size_t at = 5;
    int second = 0;
    if (at < text.size() && text[at] == ':') {
        second = Digits(text, at + 1, 2);
        // 60 admits a leap second; 23:59:60 then equals the next day's midnight.
        if (second < 0 || second > 60) {
            return std::nullopt;
        }
        at += 3;
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            const size_t first = ++at;
            // The fraction is stepped over and dropped, so the time is cut to whole seconds.
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                ++at;
            }
            if (at == first) {
                return std::nullopt;
            }
        }
    }
    int64_t offset = 0;
    // The whole remainder must be an offset, so stray text after the time makes it malformed.
    if (!ParseOffset(text.substr(at), offset)) {
        return std::nullopt;
    }
    // May fall outside the day: "00:30+03:00" gives 1800 - 10800 = -9000, which the caller's
    // addition carries into the previous date.
    return hour * 3600 + minute * 60 + second - offset;
}

}  // namespace

std::optional<int64_t> IndexEntryReader::ParseIsoDate(std::string_view text) {
    const int year = Digits(text, 0, 4);
    const int month = text.size() >= 7 && text[4] == '-' ? Digits(text, 5, 2) : -1;
    const int day = text.size() >= 10 && text[7] == '-' ? Digits(text, 8, 2) : -1;
    // The month is tested before DaysInMonth is called, which would otherwise read outside its
    // table.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    const int64_t midnight = DaysFromCivil(year, month, day) * 86400;
    if (text.size() == 10) {
        return midnight;
    }
    // Index 10 exists: a valid day needs ten characters, and exactly ten returned above.
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') {
        return std::nullopt;
    }
    std::optional<int64_t> time = ParseTime(text.substr(11));
    if (!time) {
        return std::nullopt;
    }
    // For "2026-03-01T12:30+03:00" this is 1772323200 + 45000 - 10800 = 1772357400.
    return midnight + *time;
}

// True means the name was recognised, even when its value was bad and dropped.
bool IndexEntryReader::ReadMember(size_t entry, std::string_view name, element value,
                                  KeyStorage& storage, IndexEntry& read,
                                  std::vector<std::string>* deferred) {
    const char* member = nullptr;
    try {
        if (IsMember(name, "Kind")) {
            member = "Kind";
            // Each branch empties its field before reading. When a member is given twice and the
            // second value is bad, the first must not survive it.
            read.Kind = ContentKind::None;
            read.Kind = ReadKind(value);
        } else if (IsMember(name, "Names")) {
            member = "Names";
            read.Names.clear();
            read.Names = ReadNames(value, storage);
        } else if (IsMember(name, "Updated")) {
            member = "Updated";
            read.Updated.reset();
            read.Updated = ReadUpdated(value);
        } else if (IsMember(name, "AddonSize")) {
            member = "AddonSize";
            read.AddonSize.reset();
            read.AddonSize = ReadSize(value);
        } else if (IsMember(name, "AddonSha256")) {
            member = "AddonSha256";
            read.AddonSha256.reset();
            read.AddonSha256 = ReadSha256(value, storage);
        } else if (IsMember(name, "AddonNameFileSha256")) {
            member = "AddonNameFileSha256";
            SetFileSha256(read, IndexEntry::NameHash, std::nullopt);
            // ReadSha256 runs before the place is written, so a throw leaves it as cleared above.
            SetFileSha256(read, IndexEntry::NameHash, ReadSha256(value, storage));
        } else if (IsMember(name, "DescriptionSha256")) {
            member = "DescriptionSha256";
            SetFileSha256(read, IndexEntry::DescriptionHash, std::nullopt);
            SetFileSha256(read, IndexEntry::DescriptionHash, ReadSha256(value, storage));
        } else if (IsMember(name, "PreviewImageSha256")) {
            member = "PreviewImageSha256";
            SetFileSha256(read, IndexEntry::PreviewHash, std::nullopt);
            SetFileSha256(read, IndexEntry::PreviewHash, ReadSha256(value, storage));
        } else if (IsMember(name, "ImageSha256s")) {
            member = "ImageSha256s";
            ClearImageSha256s(read);
            ReadImageSha256s(value, storage, read);
        } else {
            return false;
        }
    } catch (const MemberError& error) {
        // `member` is set here, because each branch names it before calling anything that throws
        // MemberError. Other exceptions are not caught and reach the caller.
        std::string text = "catalogue index entry [" + std::to_string(entry) + "], member " +
                           member + ": " + error.what() + "; the member is ignored";
        if (deferred != nullptr) {
            deferred->push_back(std::move(text));
        } else {
            engine::core::Log::Error(text);
        }
    }
    return true;
}

}  // namespace catalogue
