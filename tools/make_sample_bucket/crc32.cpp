/*
 * Computes the checksum one byte at a time from a table built at compile time. The state carries
 * over between Update calls, so data fed in pieces gives the same value as in one go.
 */
#include "crc32.h"

#include <array>

namespace tools::make_sample_bucket {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::uint32_t Crc32::Of(std::string_view bytes) {
    Crc32 crc;
    crc.Update(bytes);
    return crc.Value();
}

void Crc32::Update(std::string_view bytes) {
    for (char c : bytes) {
        // One table entry replaces eight single-bit steps.
        _state = kTable[(_state ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (_state >> 8);
    }
}

}  // namespace tools::make_sample_bucket
