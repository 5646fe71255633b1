/*
 * Checks a content key and joins it to a folder. Resolve() rejects bad characters and shapes on
 * the raw text first, then joins and uses IsBelow to confirm that the result stays under the
 * folder. Each refusal throws UnsafeKeyError with the key passed through Quote(), so control
 * characters never reach the message raw. The checks are purely lexical and do not touch the disk.
 */
#include "loaders/key_path.h"

#include <cstdio>

#include "loaders/unsafe_key_error.h"

namespace loaders {

namespace {

[[noreturn]] void Refuse(std::string_view key, const char* reason) {
    throw UnsafeKeyError("refused content key " + KeyPath::Quote(key) + ": " + reason);
}

// Takes an unsigned char so that UTF-8 bytes from 0x80 up are not seen as negative, which would
// make them count as below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// The segment after the last "/" (the whole key when there is none).
std::string_view LastSegment(std::string_view key) {
    size_t slash = key.rfind('/');
    return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

// Compares whole segments: "a/../b" is caught, while "a..b/c" passes. The last segment has no
// slash after it, so its end is the key's size; start then moves past the size and ends the loop.
bool HasDotDotSegment(std::string_view key) {
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) {
            end = key.size();
        }
        if (key.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Lexical containment: the normalised path starts with every element of the normalised folder
// and has at least one element more.
bool IsBelow(const std::filesystem::path& folder, const std::filesystem::path& path) {
    auto base = folder.lexically_normal();
    auto full = path.lexically_normal();
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end(); ++b, ++f) {
        if (b->empty() && std::next(b) == base.end()) {
            break;  // a folder given with a trailing separator
        }
        // Comparing element by element keeps "/cache2/x" from passing as below "/cache", which a
        // plain string prefix would allow.
        if (f == full.end() || *f != *b) {
            return false;
        }
    }
    return f != full.end();
}

}  // namespace

std::filesystem::path KeyPath::Resolve(const std::filesystem::path& folder, std::string_view key) {
    if (key.empty()) {
        Refuse(key, "it is empty");
    }
    for (unsigned char c : key) {
        // Tested before IsControl, which also matches 0, so that NUL gets its own reason.
        if (c == 0) {
            Refuse(key, "it contains a NUL character");
        }
        if (IsControl(c)) {
            Refuse(key, "it contains a control character");
        }
        // Windows treats a backslash as a separator, but the segment checks below split at "/"
        // only.
        if (c == '\\') {
            Refuse(key, "it contains a backslash");
        }
    }
    if (key.front() == '/') {
        Refuse(key, "it is an absolute path");
    }
    if (HasDotDotSegment(key)) {
        Refuse(key, "it contains a \"..\" segment");
    }
    std::string_view last = LastSegment(key);
    if (last.empty() || last == ".") {
        Refuse(key, "it names a folder, not a file");
    }
    std::filesystem::path path = folder / std::filesystem::path(std::string(key));
    // Catches what the text checks let through, such as a Windows key with a drive name, which
    // replaces the folder when joined.
    if (!IsBelow(folder, path)) {
        throw UnsafeKeyError("refused content key " + Quote(key) + ": it resolves outside " +
                             folder.string());
    }
    return path;
}

std::string KeyPath::Quote(std::string_view key) {
    std::string quoted = "\"";
    for (unsigned char c : key) {
        if (IsControl(c)) {
            // Room for the backslash, the x, two hex digits and the terminating NUL: a line feed
            // becomes \x0A.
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
