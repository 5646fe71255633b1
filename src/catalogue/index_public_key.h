#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace catalogue {

// A minisign public key that may sign the catalogue index: the base64 text "RW…" of
// "Ed" + an 8-byte key id + the 32-byte Ed25519 key.
struct IndexPublicKey {
    static constexpr std::size_t KeyIdBytes = 8;
    static constexpr std::size_t KeyBytes = 32;

    std::array<unsigned char, KeyIdBytes> keyId{};
    std::array<unsigned char, KeyBytes> key{};

    // The base64 line alone, or a whole public key file (an "untrusted comment:" line, then
    // the base64 line). Throws IndexSignatureError (Malformed) saying what is wrong.
    static IndexPublicKey Parse(std::string_view text);

    // The base64 line, as minisign writes it.
    std::string ToText() const;
    // The key id as minisign prints it: the id read as a little-endian number, in upper-case
    // hexadecimal without leading zeros.
    std::string KeyIdText() const;

    bool operator==(const IndexPublicKey&) const = default;
};

}  // namespace catalogue
