#include "loaders/key_path.h"

#include <cstdio>

#include "loaders/unsafe_key_error.h"

namespace loaders {

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

std::optional<std::string> KeyPath::Check(std::string_view key) {
    if (key.empty()) {
        return "it is empty";
    }
    for (unsigned char c : key) {
        if (c == 0) {
            return "it contains a NUL character";
        }
        if (IsControl(c)) {
            return "it contains a control character";
        }
        if (c == '\\') {
            return "it contains a backslash";
        }
    }
    if (key.front() == '/') {
        return "it is an absolute path";
    }
    if (key.size() > MaxKeyBytes) {
        return "it is longer than " + std::to_string(MaxKeyBytes) + " bytes";
    }
    // One pass over the segments: "..", over-long ones and the last one.
    std::string_view last;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) {
            end = key.size();
        }
        std::string_view segment = key.substr(start, end - start);
        if (segment == "..") {
            return "it contains a \"..\" segment";
        }
        if (segment.size() > MaxSegmentBytes) {
            return "a segment is longer than " + std::to_string(MaxSegmentBytes) + " bytes";
        }
        last = segment;
        start = end + 1;
    }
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
