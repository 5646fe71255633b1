/*
 * Decides whether a content key may become a local path, and builds that path. Check() scans the
 * key once and gives the reason for a refusal; Resolve() joins only keys that pass and throws
 * otherwise, with a message in which Quote() has made control characters visible.
 */
#include "loaders/key_path.h"

#include <cstdio>

#include "loaders/unsafe_key_error.h"

namespace loaders {

namespace {

// The parameter is unsigned so that bytes from 0x80 up, as in UTF-8 names, do not count as control
// characters; as negative chars they would be below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

// One pass over the key (an index of 100,000 entries has about a million of them); the reasons
// keep their order: the first bad character, then absolute, length, "..", segment length, and
// last whether it names a file.
std::optional<std::string> KeyPath::Check(std::string_view key) {
    // Must come first: key.front() below needs at least one character.
    if (key.empty()) {
        return "it is empty";
    }
    const char* badCharacter = nullptr;
    bool hasDotDot = false;
    bool hasLongSegment = false;
    size_t segmentStart = 0;
    // Judges the segment from segmentStart up to end. In "a/../b" the slash at index 4 closes the
    // segment that began at 2, with length 2 and two dots, so hasDotDot is set and stays set.
    auto endSegment = [&](size_t end) {
        const size_t length = end - segmentStart;
        hasDotDot =
            hasDotDot || (length == 2 && key[segmentStart] == '.' && key[segmentStart + 1] == '.');
        hasLongSegment = hasLongSegment || length > MaxSegmentBytes;
    };
    for (size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c == '/') {
            endSegment(i);
            segmentStart = i + 1;
        } else if (badCharacter == nullptr && (IsControl(c) || c == '\\')) {
            badCharacter = c == 0      ? "it contains a NUL character"
                           : c == '\\' ? "it contains a backslash"
                                       : "it contains a control character";
        }
    }
    // The last segment has no slash after it, so it is closed here.
    endSegment(key.size());
    if (badCharacter != nullptr) {
        return badCharacter;
    }
    if (key.front() == '/') {
        return "it is an absolute path";
    }
    if (key.size() > MaxKeyBytes) {
        return "it is longer than " + std::to_string(MaxKeyBytes) + " bytes";
    }
    if (hasDotDot) {
        return "it contains a \"..\" segment";
    }
    if (hasLongSegment) {
        return "a segment is longer than " + std::to_string(MaxSegmentBytes) + " bytes";
    }
    // After the loop segmentStart marks the last segment. For "v12/" it equals the key's size,
    // which substr accepts, giving an empty view.
    const std::string_view last = key.substr(segmentStart);
    if (last.empty() || last == ".") {
        return "it names a folder, not a file";
    }
    return std::nullopt;
}

std::filesystem::path KeyPath::Resolve(const std::filesystem::path& folder, std::string_view key) {
    if (auto reason = Check(key)) {
        throw UnsafeKeyError(RefusalMessage(key, *reason));
    }
    // Relative segments without "..": the join cannot leave the folder.
    std::string joined = folder.native();
    // An empty folder gets no slash, which would turn the relative key into an absolute path.
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    joined += key;
    return std::filesystem::path(std::move(joined));
}

std::string KeyPath::RefusalMessage(std::string_view key, std::string_view reason) {
    std::string message = "refused content key " + Quote(key) + ": ";
    message += reason;
    return message;
}

std::string KeyPath::Quote(std::string_view key) {
    std::string quoted = "\"";
    for (unsigned char c : key) {
        if (IsControl(c)) {
            // Room for the backslash, the x, two digits and the terminator: a newline becomes
            // \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace loaders
