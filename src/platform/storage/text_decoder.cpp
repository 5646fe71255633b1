/*
 * Turns the bytes of a text file into checked UTF-8. Decode lets Detect look for a byte-order
 * mark, strips it and hands the rest to the checker or converter for that encoding. The body's
 * start is passed along as `base`, so error offsets count from the start of the file. UTF-16 and
 * UTF-32 are read unit by unit through ReadUnit and written by AppendUtf8. Malformed input ends in
 * a TextDecodeError; nothing is replaced or skipped.
 */
#include "platform/storage/text_decoder.h"

#include <cstdint>

#include "platform/storage/text_decode_error.h"

namespace platform::storage {

namespace {

struct Detected {
    TextEncoding encoding;
    size_t markLength;
};

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    // substr stops at the end of the input, so shorter or empty bytes compare unequal instead of
    // throwing.
    return bytes.substr(0, prefix.size()) == prefix;
}

// UTF-32 LE must be tested before UTF-16 LE: its mark begins with the UTF-16 LE mark.
Detected Detect(std::string_view bytes, TextEncoding fallback) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) {
        return {TextEncoding::Utf8, 3};
    }
    // The sv suffix keeps the zero bytes; as a plain C string this mark would end after two bytes.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) {
        return {TextEncoding::Utf32LittleEndian, 4};
    }
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) {
        return {TextEncoding::Utf32BigEndian, 4};
    }
    if (StartsWith(bytes, "\xFF\xFE"sv)) {
        return {TextEncoding::Utf16LittleEndian, 2};
    }
    if (StartsWith(bytes, "\xFE\xFF"sv)) {
        return {TextEncoding::Utf16BigEndian, 2};
    }
    // Without a mark the caller's encoding decides, and no bytes are stripped.
    return {fallback, 0};
}

[[noreturn]] void Fail(const char* what, size_t offset) {
    throw TextDecodeError(std::string(what) + " at byte " + std::to_string(offset), offset);
}

// Expects a code point already checked by the caller. U+20AC falls in the three-byte branch: 0xE0
// | 2, 0x80 | 2, 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Checks the UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) and copies it.
std::string CheckUtf8(std::string_view text, size_t base) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        char32_t c;
        char32_t minimum;
        // The lead byte's high bits give the length and its low bits start the code point.
        // `minimum` is the smallest value that needs this length.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        } else {
            Fail("Invalid UTF-8 lead byte", base + i);
        }
        // Checked before the loop below, which would otherwise read past the end.
        if (i + length > text.size()) {
            Fail("Truncated UTF-8 sequence", base + i);
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                Fail("Invalid UTF-8 continuation byte", base + i + k);
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, and is refused.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            Fail("Invalid UTF-8 code point", base + i);
        }
        i += length;
    }
    return std::string(text);
}

// Reads from the most significant byte down. Little-endian 34 12 is taken as 12, then 34, giving
// 0x1234. The caller guarantees that `width` bytes exist at `at`.
uint32_t ReadUnit(std::string_view bytes, size_t at, size_t width, bool isBigEndian) {
    uint32_t value = 0;
    for (size_t k = 0; k < width; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[at + (isBigEndian ? k : width - 1 - k)]);
        value = (value << 8) | byte;
    }
    return value;
}

std::string DecodeUtf16(std::string_view bytes, size_t base, bool isBigEndian) {
    if (bytes.size() % 2 != 0) {
        // Points at the lone last byte: five bytes after a two-byte mark give offset 6.
        Fail("Truncated UTF-16 code unit", base + bytes.size() - 1);
    }
    std::string out;
    // A starting size only; a two-byte unit can become three bytes of UTF-8, and the string then
    // grows.
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = ReadUnit(bytes, i, 2, isBigEndian);
        // High surrogates consume their partner below, so a low one met here has no high one
        // before it.
        if (c >= 0xDC00 && c <= 0xDFFF) {
            Fail("Unpaired UTF-16 low surrogate", base + i);
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 4 > bytes.size()) {
                Fail("Unpaired UTF-16 high surrogate", base + i);
            }
            const char32_t low = ReadUnit(bytes, i + 2, 2, isBigEndian);
            if (low < 0xDC00 || low > 0xDFFF) {
                Fail("Unpaired UTF-16 high surrogate", base + i);
            }
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step skips the high one.
            i += 2;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string DecodeUtf32(std::string_view bytes, size_t base, bool isBigEndian) {
    if (bytes.size() % 4 != 0) {
        // Points at the start of the incomplete unit: six bytes after a four-byte mark give 4 + 6
        // - 2 = 8.
        Fail("Truncated UTF-32 code unit", base + bytes.size() - bytes.size() % 4);
    }
    std::string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const char32_t c = ReadUnit(bytes, i, 4, isBigEndian);
        // Surrogates belong to UTF-16 alone, and AppendUtf8 would encode them unchecked.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            Fail("Invalid UTF-32 code point", base + i);
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::string TextDecoder::Decode(std::string_view bytes, TextEncoding encoding) {
    // A mark in the bytes overrides the encoding the caller asked for.
    const Detected detected = Detect(bytes, encoding);
    const std::string_view body = bytes.substr(detected.markLength);
    const size_t base = detected.markLength;
    switch (detected.encoding) {
        case TextEncoding::Utf8:
            return CheckUtf8(body, base);
        case TextEncoding::Utf16LittleEndian:
            return DecodeUtf16(body, base, false);
        case TextEncoding::Utf16BigEndian:
            return DecodeUtf16(body, base, true);
        case TextEncoding::Utf32LittleEndian:
            return DecodeUtf32(body, base, false);
        case TextEncoding::Utf32BigEndian:
            return DecodeUtf32(body, base, true);
    }
    // Reached only with a value outside the five enumerators above, which is then treated as
    // UTF-8.
    return CheckUtf8(body, base);
}

}  // namespace platform::storage
