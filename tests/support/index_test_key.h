#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

#include "catalogue/index_public_key.h"
#include "catalogue/index_signature.h"
#include "catalogue/minisign_encoding.h"

namespace testing_support {

// A key pair made in the test, signing as minisign does (prehashed), so that each case can
// spoil one part of a signature that is good otherwise.
struct IndexTestKey {
    catalogue::IndexPublicKey publicKey;
    std::array<unsigned char, 64> secretKey{};

    explicit IndexTestKey(unsigned char idByte) {
        catalogue::MinisignEncoding::EnsureSodium();
        crypto_sign_keypair(publicKey.key.data(), secretKey.data());
        publicKey.keyId.fill(idByte);
    }

    catalogue::IndexSignature Sign(std::string_view message, const std::string& trusted) const {
        catalogue::IndexSignature signature;
        signature.untrustedComment = "signature from a test key";
        signature.keyId = publicKey.keyId;
        signature.trustedComment = trusted;
        const auto hash = catalogue::IndexSignature::PrehashOf(message);
        crypto_sign_detached(signature.signature.data(), nullptr, hash.data(), hash.size(),
                             secretKey.data());
        std::string global(reinterpret_cast<const char*>(signature.signature.data()), 64);
        global += trusted;
        crypto_sign_detached(signature.globalSignature.data(), nullptr,
                             reinterpret_cast<const unsigned char*>(global.data()), global.size(),
                             secretKey.data());
        return signature;
    }

    // The signature file of `index` at a generation.
    std::string SignatureFile(std::string_view index, unsigned generation) const {
        return Sign(index, "generation:" + std::to_string(generation) + "\ttimestamp:1700000000")
            .ToText();
    }
};

// The base64 of the line's bytes with the decoded byte at `at` changed.
inline std::string FlipDecodedByte(std::string_view line, std::size_t at) {
    std::string bytes = *catalogue::MinisignEncoding::Decode(line);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return catalogue::MinisignEncoding::Encode(bytes);
}

}  // namespace testing_support
