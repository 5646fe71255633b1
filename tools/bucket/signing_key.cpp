/*
 * Makes, loads, writes out and signs with an Ed25519 key pair in minisign's file formats. A key
 * comes from Generate or from Read, which checks length, tags, checksum and key halves in turn and
 * throws at the first that fails. SecretKeyText lays out the bytes that Read takes apart, so the
 * two must change together. The public key is not stored separately: PublicKey cuts it out of the
 * secret key.
 */
#include "signing_key.h"

#include <sodium.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "catalogue/minisign_encoding.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using catalogue::MinisignEncoding;

namespace {

constexpr std::string_view Algorithm = "Ed";
// The length is given because a string_view made from the bare literal would stop at the first
// zero byte.
constexpr std::string_view NoKdf("\0\0", 2);
constexpr std::string_view PasswordKdf = "Sc";
constexpr std::string_view ChecksumAlgorithm = "B2";
constexpr std::size_t KdfBytes = 32 + 8 + 8;  // salt, operations limit, memory limit
constexpr std::size_t ChecksumBytes = 32;
constexpr std::size_t HeaderBytes = Algorithm.size() + NoKdf.size() + ChecksumAlgorithm.size();
// 6 tag bytes, 48 KDF bytes, 8 of key id, 64 of key and 32 of checksum make 158.
constexpr std::size_t FileBytes =
    HeaderBytes + KdfBytes + catalogue::IndexPublicKey::KeyIdBytes + 64 + ChecksumBytes;

std::string Bytes(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Hashes the "Ed" tag, the key id and the key; the KDF and checksum tags are left out. Read and
// SecretKeyText share it, so a written key matches when it is read back.
std::array<unsigned char, ChecksumBytes> Checksum(std::string_view keyIdAndKey) {
    MinisignEncoding::EnsureSodium();
    const std::string input = std::string(Algorithm) + std::string(keyIdAndKey);
    std::array<unsigned char, ChecksumBytes> checksum{};
    crypto_generichash(checksum.data(), checksum.size(),
                       reinterpret_cast<const unsigned char*>(input.data()), input.size(), nullptr,
                       0);
    return checksum;
}

// Does not return, so Read may dereference an optional right after testing it.
[[noreturn]] void Refuse(const fs::path& file, const std::string& reason) {
    throw std::runtime_error(file.string() + ": not a usable minisign secret key: " + reason);
}

std::string ReadSmall(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    std::string text;
    char buffer[4096];
    // The last chunk is usually short: read then fails, but gcount is above zero and the bytes are
    // still appended. A 5000-byte file gives 4096, then 904, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so a wrong path to a huge file stops at most 4096 bytes past
        // the limit.
        if (text.size() > 64 * 1024) {
            Refuse(file, "the file is far larger than a key");
        }
    }
    return text;
}

}  // namespace

SigningKey SigningKey::Generate() {
    MinisignEncoding::EnsureSodium();
    SigningKey key;
    std::array<unsigned char, 32> publicKey{};
    // libsodium's 64-byte secret key is the 32-byte seed followed by the public key, so the
    // separate public copy can be dropped.
    crypto_sign_keypair(publicKey.data(), key._secretKey.data());
    randombytes_buf(key._keyId.data(), key._keyId.size());
    return key;
}

SigningKey SigningKey::Read(const fs::path& file) {
    const std::string text = ReadSmall(file);
    std::size_t offset = 0;
    const auto comment = MinisignEncoding::NextLine(text, offset);
    const auto line = MinisignEncoding::NextLine(text, offset);
    if (!comment || !comment->starts_with("untrusted comment:") || !line) {
        Refuse(file, "expected an \"untrusted comment:\" line, then the key");
    }
    const std::optional<std::string> bytes = MinisignEncoding::Decode(*line);
    if (!bytes) {
        Refuse(file, "the key line is not base64");
    }
    // Comes before the general length check so that a public key, 2 + 8 + 32 = 42 bytes, gets a
    // message of its own.
    if (bytes->size() == Algorithm.size() + 8 + 32) {
        Refuse(file, "this is a public key; signing needs the secret key");
    }
    // The exact length must be settled before the fixed offsets below are used; the memcpy calls
    // do no bounds check themselves.
    if (bytes->size() != FileBytes) {
        Refuse(file, std::to_string(bytes->size()) + " bytes where a secret key has " +
                         std::to_string(FileBytes));
    }
    const std::string_view view(*bytes);
    if (!view.starts_with(Algorithm)) {
        Refuse(file, "the algorithm is not Ed25519 (\"Ed\")");
    }
    if (view.substr(2, 2) == PasswordKdf) {
        Refuse(file,
               "it is protected by a password; sign with minisign -S, or make a key "
               "without one (addon-bucket keygen, minisign -G -W)");
    }
    if (view.substr(2, 2) != NoKdf || view.substr(4, 2) != ChecksumAlgorithm) {
        Refuse(file, "unknown key derivation or checksum algorithm");
    }
    SigningKey key;
    // The id starts at byte 6 + 48 = 54, the key at 62 and the checksum at 126.
    const std::string_view idAndKey = view.substr(HeaderBytes + KdfBytes, 8 + 64);
    std::memcpy(key._keyId.data(), idAndKey.data(), 8);
    std::memcpy(key._secretKey.data(), idAndKey.data() + 8, 64);
    // minisign -W leaves the checksum zero; a key written here carries it. Either way the
    // secret key's public half must be the one its seed gives.
    const std::string_view checksum = view.substr(HeaderBytes + KdfBytes + 8 + 64);
    const std::array<unsigned char, ChecksumBytes> expected = Checksum(idAndKey);
    if (checksum != std::string(ChecksumBytes, '\0') &&
        checksum != Bytes(expected.data(), expected.size())) {
        Refuse(file, "its checksum does not match (the file is damaged)");
    }
    std::array<unsigned char, 32> publicKey{};
    std::array<unsigned char, 64> rebuilt{};
    // The first 32 bytes of the secret key are the seed. Deriving the pair again and comparing all
    // 64 bytes finds a damaged half even when a zero checksum says nothing.
    crypto_sign_seed_keypair(publicKey.data(), rebuilt.data(), key._secretKey.data());
    if (rebuilt != key._secretKey) {
        Refuse(file, "its two halves do not belong together (the file is damaged)");
    }
    return key;
}

std::string SigningKey::SecretKeyText() const {
    const std::string idAndKey =
        Bytes(_keyId.data(), _keyId.size()) + Bytes(_secretKey.data(), _secretKey.size());
    const std::array<unsigned char, ChecksumBytes> checksum = Checksum(idAndKey);
    const std::string bytes = std::string(Algorithm) + std::string(NoKdf) +
                              std::string(ChecksumAlgorithm) + std::string(KdfBytes, '\0') +
                              idAndKey + Bytes(checksum.data(), checksum.size());
    return "untrusted comment: addon-bucket secret key " + PublicKey().KeyIdText() +
           " (no password: keep it out of the bucket)\n" + MinisignEncoding::Encode(bytes) + "\n";
}

std::string SigningKey::PublicKeyText() const {
    const catalogue::IndexPublicKey key = PublicKey();
    return "untrusted comment: minisign public key " + key.KeyIdText() + "\n" + key.ToText() + "\n";
}

catalogue::IndexPublicKey SigningKey::PublicKey() const {
    catalogue::IndexPublicKey key;
    key.keyId = _keyId;
    // Bytes 32 to 63 of the secret key are the public key.
    std::memcpy(key.key.data(), _secretKey.data() + 32, key.key.size());
    return key;
}

catalogue::IndexSignature SigningKey::Sign(std::string_view message,
                                           const std::string& trustedComment,
                                           const std::string& untrustedComment) const {
    catalogue::IndexSignature signature;
    signature.untrustedComment = untrustedComment;
    signature.keyId = _keyId;
    signature.trustedComment = trustedComment;
    const std::array<unsigned char, 64> hash = catalogue::IndexSignature::PrehashOf(message);
    crypto_sign_detached(signature.signature.data(), nullptr, hash.data(), hash.size(),
                         _secretKey.data());
    // The global signature covers the first signature followed by the trusted comment, so the
    // first must be filled in before this. The untrusted comment is under neither signature.
    const std::string global =
        Bytes(signature.signature.data(), signature.signature.size()) + trustedComment;
    crypto_sign_detached(signature.globalSignature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(global.data()), global.size(),
                         _secretKey.data());
    return signature;
}

}  // namespace tools::bucket
