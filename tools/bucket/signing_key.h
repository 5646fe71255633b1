#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/index_public_key.h"
#include "catalogue/index_signature.h"

namespace tools::bucket {

// A minisign secret key, kept unencrypted as `minisign -G -W` keeps it: base64 of
//   "Ed", KDF "\0\0" (none), checksum "B2", 32 + 8 + 8 zero KDF bytes (salt and limits),
//   the 8-byte key id, the 64-byte Ed25519 secret key, and BLAKE2b-256("Ed" + id + key)
// under an "untrusted comment:" line. A password-protected key (KDF "Sc") is refused: this tool
// signs unattended, and minisign -S signs with such a key instead.
class SigningKey {
public:
    static SigningKey Generate();
    // Throws std::runtime_error naming the file and what is wrong with it.
    static SigningKey Read(const std::filesystem::path& file);
    // The secret key's file text.
    std::string SecretKeyText() const;
    // The public key's file text: a comment with the key id, then the key.
    std::string PublicKeyText() const;

    catalogue::IndexPublicKey PublicKey() const;

    // Signs `message` in the prehashed form with the trusted comment given.
    catalogue::IndexSignature Sign(std::string_view message, const std::string& trustedComment,
                                   const std::string& untrustedComment) const;

private:
    std::array<unsigned char, catalogue::IndexPublicKey::KeyIdBytes> _keyId{};
    std::array<unsigned char, 64> _secretKey{};
};

}  // namespace tools::bucket
