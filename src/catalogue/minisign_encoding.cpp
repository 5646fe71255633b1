/*
 * Converts between bytes and padded base64 through libsodium, and splits text into lines. Both
 * conversions call EnsureSodium first; NextLine needs no library, and its caller keeps the offset
 * and repeats until nothing is returned.
 */
#include "catalogue/minisign_encoding.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace catalogue {

std::optional<std::string> MinisignEncoding::Decode(std::string_view base64) {
    EnsureSodium();
    // Rounded up generously: 8 characters reserve 8 / 4 * 3 + 3 = 9 bytes for at most 6, and
    // length trims the rest.
    std::string bytes(base64.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                          base64.data(), base64.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != base64.data() + base64.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::string MinisignEncoding::Encode(std::string_view bytes) {
    EnsureSodium();
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::optional<std::string_view> MinisignEncoding::NextLine(std::string_view text,
                                                           std::size_t& offset) {
    if (offset >= text.size()) {
        return std::nullopt;
    }
    std::size_t end = text.find('\n', offset);
    // The offset skips the break, so "a\n\nb" gives "a", "" and "b", while a final break adds no
    // empty line.
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) {
        end = text.size();
    }
    std::string_view line = text.substr(offset, end - offset);
    // As minisign reads its lines: every carriage return before the break goes.
    while (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    offset = next;
    return line;
}

void MinisignEncoding::EnsureSodium() {
    static std::once_flag once;
    static bool isReady = false;
    // sodium_init returns 1 when already initialised, so only negative results are failures.
    std::call_once(once, [] { isReady = sodium_init() >= 0; });
    if (!isReady) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

}  // namespace catalogue
