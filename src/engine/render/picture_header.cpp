/*
 * Finds the declared width and height of a picture without decoding it. ReadSize loads up to 32
 * bytes, recognises the format by its signature and reads the size at that format's offsets. JPEG
 * needs more of the file, because segments of varying length come before its size. An empty result
 * means an unknown format or a header that is cut short or malformed; the numbers themselves are
 * not judged here.
 */
#include "engine/render/picture_header.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>

namespace engine::render {

namespace {

using Size = PictureHeader::Size;

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift, since a plain int could overflow at 24 bits.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t BigEndian16(const unsigned char* p) {
    return (uint32_t(p[0]) << 8) | p[1];
}

uint32_t LittleEndian16(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

uint32_t LittleEndian24(const unsigned char* p) {
    return LittleEndian16(p) | (uint32_t(p[2]) << 16);
}

uint32_t LittleEndian32(const unsigned char* p) {
    return LittleEndian24(p) | (uint32_t(p[3]) << 24);
}

bool Starts(const unsigned char* data, size_t size, std::string_view magic, size_t at = 0) {
    // The length test comes first, so a short file is not compared beyond the bytes it delivered.
    return size >= at + magic.size() && std::memcmp(data + at, magic.data(), magic.size()) == 0;
}

// JPEG: walk the marker segments up to the first start-of-frame, seeking over the others (an
// EXIF block may be tens of kilobytes long).
std::optional<Size> JpegSize(std::ifstream& file) {
    file.seekg(2);
    // The cap bounds the work on a file made of endless tiny segments.
    for (int segments = 0; segments < 1000; ++segments) {
        unsigned char marker[4];
        if (!file.read(reinterpret_cast<char*>(marker), 2) || marker[0] != 0xFF) {
            return std::nullopt;
        }
        while (marker[1] == 0xFF) {  // fill bytes before a marker
            if (!file.read(reinterpret_cast<char*>(marker + 1), 1)) {
                return std::nullopt;
            }
        }
        const unsigned char type = marker[1];
        if (type == 0xD8 || type == 0x01 || (type >= 0xD0 && type <= 0xD7)) {
            continue;  // markers without a length
        }
        if (!file.read(reinterpret_cast<char*>(marker + 2), 2)) {
            return std::nullopt;
        }
        const uint32_t length = BigEndian16(marker + 2);
        // The length counts its own two bytes. A value of 16 leaves 14 to skip, while a value
        // below 2 would wrap round in the unsigned subtraction at the end of the loop.
        if (length < 2) {
            return std::nullopt;
        }
        // C4, C8 and CC lie within the frame range but mark Huffman tables, a reserved extension
        // and arithmetic coding settings.
        const bool isFrame =
            type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (isFrame) {
            unsigned char frame[5];
            if (length < 7 || !file.read(reinterpret_cast<char*>(frame), 5)) {
                return std::nullopt;
            }
            // The five bytes are precision, height and width in that order, so the width is read
            // from the later offset.
            return Size{BigEndian16(frame + 3), BigEndian16(frame + 1)};
        }
        if (type == 0xD9 || type == 0xDA) {
            return std::nullopt;  // image data or the end before any frame header
        }
        file.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

std::optional<Size> WebpSize(const unsigned char* h, size_t size) {
    if (Starts(h, size, "VP8 ", 12) && size >= 30) {
        // The low 14 bits hold the size; the top two bits are a scaling hint.
        return Size{LittleEndian16(h + 26) & 0x3FFF, LittleEndian16(h + 28) & 0x3FFF};
    }
    if (Starts(h, size, "VP8L", 12) && size >= 25) {
        const uint32_t bits = LittleEndian32(h + 21);
        // Both sides are packed as 14-bit values less one: a stored 99 means 100 pixels.
        return Size{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (Starts(h, size, "VP8X", 12) && size >= 30) {
        return Size{int64_t(LittleEndian24(h + 24)) + 1, int64_t(LittleEndian24(h + 27)) + 1};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Size> PictureHeader::ReadSize(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::array<unsigned char, 32> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    // A file shorter than 32 bytes is no error; each format tests whether enough bytes arrived.
    const auto size = static_cast<size_t>(file.gcount());
    const unsigned char* h = header.data();
    if (Starts(h, size, "\x89PNG\r\n\x1a\n") && Starts(h, size, "IHDR", 12) && size >= 24) {
        return Size{BigEndian32(h + 16), BigEndian32(h + 20)};
    }
    if (Starts(h, size, "\xFF\xD8")) {
        // A short read leaves the stream in a failed state, in which the seek in JpegSize would
        // not work.
        file.clear();
        return JpegSize(file);
    }
    if (Starts(h, size, "RIFF") && Starts(h, size, "WEBP", 8)) {
        return WebpSize(h, size);
    }
    if ((Starts(h, size, "GIF87a") || Starts(h, size, "GIF89a")) && size >= 10) {
        return Size{LittleEndian16(h + 6), LittleEndian16(h + 8)};
    }
    if (Starts(h, size, "BM") && size >= 26) {
        // Height is negative for top-down rows.
        const auto width = static_cast<int32_t>(LittleEndian32(h + 18));
        const auto height = static_cast<int32_t>(LittleEndian32(h + 22));
        // Widening before the negation matters for the lowest 32-bit value, whose positive
        // counterpart does not fit in 32 bits. A height of -480 gives 480.
        return Size{width < 0 ? -int64_t(width) : width, height < 0 ? -int64_t(height) : height};
    }
    return std::nullopt;
}

}  // namespace engine::render
