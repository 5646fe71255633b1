/*
 * Decides whether names, descriptions, pictures, keys and small text forms are acceptable, mostly
 * by running the app's own parser, decoder or key check and turning its exception into a problem.
 * The text-file checks share one path: ReadTextFile applies the size limit, the parser gives
 * localized strings, ToItems converts them and HasEnglish demands an English entry. The checks of
 * dates, hashes and kinds are pure functions of their text and report nothing, leaving the message
 * to the caller.
 */
#include "content_checks.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "catalogue/content_file_parse_error.h"
#include "catalogue/content_file_parser.h"
#include "engine/render/decoded_image.h"
#include "loaders/key_path.h"
#include "loaders/unsafe_key_error.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using bucket_writer::LocalizedItem;
using catalogue::ContentFileParser;

namespace {

// LocalizedItem holds its language as a plain int, so the enumerator is converted once here. The
// messages below spell the same language as 10 and have to agree with it.
constexpr int kEnglish = static_cast<int>(localization::LanguageId::English);

// The file's text, or none after a problem (missing, unreadable, larger than the app reads).
std::optional<std::string> ReadTextFile(const fs::path& file, ProblemList& problems) {
    // With an error code the file-system calls do not throw, so a path that cannot be examined
    // counts as missing.
    std::error_code code;
    if (!fs::is_regular_file(file, code)) {
        problems.Add(file, "missing");
        return std::nullopt;
    }
    // The size is tested before reading, so an oversized file is never loaded. If the size cannot
    // be had, file_size returns the largest uintmax_t value, which the limit refuses too.
    const std::uintmax_t size = fs::file_size(file, code);
    if (size > ContentFileParser::MaxFileBytes) {
        problems.Add(file, std::to_string(size) + " bytes, more than the " +
                               std::to_string(ContentFileParser::MaxFileBytes) +
                               " bytes the app reads");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problems.Add(file, "cannot be read");
        return std::nullopt;
    }
    return text;
}

// Keeps the parser's order and changes just the language's type, from the app's enumeration to an
// int.
std::vector<LocalizedItem> ToItems(const std::vector<localization::LocalizedString>& list) {
    std::vector<LocalizedItem> items;
    for (const localization::LocalizedString& text : list) {
        items.push_back({static_cast<int>(text.Language), text.Item});
    }
    return items;
}

bool HasEnglish(const std::vector<LocalizedItem>& items) {
    for (const LocalizedItem& item : items) {
        if (item.language == kEnglish) {
            return true;
        }
    }
    return false;
}

// False when the range runs past the end, so it also serves as the bounds check for the callers
// that index or convert the same characters.
bool IsDigits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) {
        return false;
    }
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// Needs a range that IsDigits has accepted: it checks neither bounds nor characters. The callers
// here pass at most four digits, so the int cannot overflow.
int Number(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// hh:mm with the hour below 24 and the minute below 60.
bool IsClock(std::string_view text, size_t at) {
    // The order matters: each Number call comes after the IsDigits that covers its range, and the
    // colon is read only once its position is known to exist.
    return IsDigits(text, at, 2) && at + 2 < text.size() && text[at + 2] == ':' &&
           IsDigits(text, at + 3, 2) && Number(text, at, 2) < 24 && Number(text, at + 3, 2) < 60;
}

// After a date-time's minutes: optional :ss and .fraction, then an optional Z or ±hh:mm.
bool IsTimeRest(std::string_view text, size_t at) {
    // In "2024-05-01T10:30:00.25+02:00" the scan starts at 16 on the colon, moves to 19 on the dot
    // and to 22 on the plus sign; the clock then starts at 23 and 22 + 6 is the full length of 28.
    if (at < text.size() && text[at] == ':') {
        // 60 is let through, as ISO 8601 writes a leap second that way; minutes stop at 59.
        if (!IsDigits(text, at + 1, 2) || Number(text, at + 1, 2) > 60) {
            return false;
        }
        at += 3;
        if (at < text.size() && text[at] == '.') {
            size_t digits = 0;
            // IsDigits returns false at the end of the text, which ends the loop there. A dot with
            // no digit after it is refused.
            for (++at; IsDigits(text, at, 1); ++at) {
                ++digits;
            }
            if (digits == 0) {
                return false;
            }
        }
    }
    if (at == text.size()) {
        return true;
    }
    if (text[at] == 'Z') {
        return at + 1 == text.size();
    }
    // The length must match exactly, so anything after the offset is an error.
    return (text[at] == '+' || text[at] == '-') && IsClock(text, at + 1) && at + 6 == text.size();
}

}  // namespace

std::optional<std::vector<LocalizedItem>> ContentChecks::NameFile(const fs::path& file,
                                                                  ProblemList& problems,
                                                                  std::string* bytes) {
    std::optional<std::string> text = ReadTextFile(file, problems);
    if (!text) {
        return std::nullopt;
    }
    std::vector<LocalizedItem> names;
    try {
        names = ToItems(ContentFileParser::ParseAddonName(*text).Name);
    } catch (const catalogue::ContentFileParseError& error) {
        problems.Add(file, error.what());
        return std::nullopt;
    }
    if (!HasEnglish(names)) {
        problems.Add(file, "no English (Language 10) entry in \"Name\"");
        return std::nullopt;
    }
    // The text is handed over last, after parsing is done with it; after a problem the caller's
    // string is left untouched.
    if (bytes != nullptr) {
        *bytes = std::move(*text);
    }
    return names;
}

bool ContentChecks::DescriptionFile(const fs::path& file, ProblemList& problems,
                                    std::string* bytes) {
    std::optional<std::string> text = ReadTextFile(file, problems);
    if (!text) {
        return false;
    }
    std::vector<LocalizedItem> descriptions;
    try {
        descriptions = ToItems(ContentFileParser::ParseAddonTextFill(*text).Description);
    } catch (const catalogue::ContentFileParseError& error) {
        problems.Add(file, error.what());
        return false;
    }
    // Same rule as for names: other languages are optional, English is not.
    if (!HasEnglish(descriptions)) {
        problems.Add(file, "no English (Language 10) entry in \"Description\"");
        return false;
    }
    if (bytes != nullptr) {
        *bytes = std::move(*text);
    }
    return true;
}

std::optional<std::vector<LocalizedItem>> ContentChecks::NameList(std::string_view json,
                                                                  const fs::path& file,
                                                                  const std::string& where,
                                                                  ProblemList& problems) {
    std::vector<LocalizedItem> names;
    try {
        // The parser takes a whole name file, so the bare list is wrapped:
        // [{"Language":10,"Item":"Castle"}] becomes {"Name":[{"Language":10,"Item":"Castle"}]}.
        // The file size limit is not applied on this path.
        const std::string wrapped = "{\"Name\":" + std::string(json) + "}";
        names = ToItems(ContentFileParser::ParseAddonName(wrapped).Name);
    } catch (const catalogue::ContentFileParseError& error) {
        problems.Add(file, where + ": " + error.what());
        return std::nullopt;
    }
    if (!HasEnglish(names)) {
        problems.Add(file, where + ": no English (Language 10) entry");
        return std::nullopt;
    }
    return names;
}

bool ContentChecks::Picture(const fs::path& file, ProblemList& problems) {
    try {
        // The decoded picture is dropped; what counts is whether the decoder throws.
        engine::render::DecodeImageFile(file);
        return true;
    } catch (const engine::render::ImageDecodeError& error) {
        problems.Add(file, error.what());
        return false;
    }
}

bool ContentChecks::Key(std::string_view key, const fs::path& file, const std::string& what,
                        ProblemList& problems) {
    try {
        // "/bucket" merely stands for a root, since the rule is about the key's form. The resolved
        // path is dropped, and whether the file exists is left to other checks.
        loaders::KeyPath::Resolve("/bucket", key);
    } catch (const loaders::UnsafeKeyError& error) {
        problems.Add(file, what + ": the app would refuse it: " + error.what());
        return false;
    }
    // The slash is part of the prefix, so "v12x/a.png" is refused although it starts with the
    // folder's name.
    if (!key.starts_with(std::string(Folder) + "/")) {
        problems.Add(file, what + " " + loaders::KeyPath::Quote(key) + " is not below " +
                               std::string(Folder) + "/");
        return false;
    }
    return true;
}

bool ContentChecks::IsKnownKind(std::string_view kind) {
    return kind == "addon" || kind == "world" || kind == "skin" || kind == "shader";
}

bool ContentChecks::IsIsoDateTime(std::string_view text) {
    // The length is tested before text[4] and text[7] are read; the first IsDigits needs no such
    // guard because it checks its own bounds.
    if (!IsDigits(text, 0, 4) || text.size() < 10 || text[4] != '-' || !IsDigits(text, 5, 2) ||
        text[7] != '-' || !IsDigits(text, 8, 2)) {
        return false;
    }
    using namespace std::chrono;
    const year_month_day date{year(Number(text, 0, 4)),
                              month(static_cast<unsigned>(Number(text, 5, 2))),
                              day(static_cast<unsigned>(Number(text, 8, 2)))};
    // Digits alone are not enough: 2024-02-30 and a month of 13 have the right form and fail here,
    // while 2024-02-29 passes because 2024 is a leap year.
    if (!date.ok()) {
        return false;
    }
    if (text.size() == 10) {
        return true;
    }
    // The text has more than 10 characters here, so text[10] exists. IsClock covers positions 11
    // to 15, which means that IsTimeRest starts at 16 at the latest on the end of the text.
    return text[10] == 'T' && IsClock(text, 11) && IsTimeRest(text, 16);
}

bool ContentChecks::IsSha256Hex(std::string_view text) {
    if (text.size() != 64) {
        return false;
    }
    for (char c : text) {
        // Both letter cases pass, so code that compares such a hash with a computed one cannot
        // assume lower case from this check.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace tools::bucket
