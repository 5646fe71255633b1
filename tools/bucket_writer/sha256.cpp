/*
 * Runs bytes through one OpenSSL digest context and turns the result into hex text. The
 * constructor starts the digest, Update adds bytes in order and FinishHex closes it; OfBytes and
 * OfFile run that sequence on a local object. An OpenSSL call that reports failure becomes a
 * runtime_error.
 */
#include "bucket_writer/sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace tools::bucket_writer {

struct Sha256::Context {
    EVP_MD_CTX* md = nullptr;
};

Sha256::Sha256() : _context(std::make_unique<Context>()) {
    _context->md = EVP_MD_CTX_new();
    // The destructor does not run when a constructor throws, so the context is freed here;
    // EVP_MD_CTX_free accepts null.
    if (_context->md == nullptr || EVP_DigestInit_ex(_context->md, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(_context->md);
        throw std::runtime_error("cannot start a SHA-256 digest");
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(_context->md);
}

void Sha256::Update(std::string_view bytes) {
    if (EVP_DigestUpdate(_context->md, bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
}

std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(_context->md, digest, &length) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF gives "a", then "f".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string Sha256::OfBytes(std::string_view bytes) {
    Sha256 digest;
    digest.Update(bytes);
    return digest.FinishHex();
}

std::string Sha256::OfFile(const std::filesystem::path& path, std::uint64_t* size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    Sha256 digest;
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read falls short and ends the loop, but its bytes still count: 70000 bytes
        // arrive as 65536, then 4464.
        const auto got = static_cast<size_t>(in.gcount());
        digest.Update(std::string_view(buffer.data(), got));
        total += got;
    }
    // Reaching the end also sets failbit, so only badbit tells a read error from a normal end.
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    if (size != nullptr) {
        *size = total;
    }
    return digest.FinishHex();
}

}  // namespace tools::bucket_writer
