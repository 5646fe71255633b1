/*
 * Hashes a file by feeding 256 KiB blocks from POSIX reads into an OpenSSL digest and writing the
 * result as hex.
 */
#include "loaders/file_sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/storage/fault_injector.h"
#include "platform/storage/file_error.h"

namespace loaders {

std::string FileSha256(const std::filesystem::path& path) {
    // An injected fault is thrown before the file is opened, through the same call as a real one.
    if (int injected = platform::storage::FaultInjector::Instance().Check(
            platform::storage::FileOperation::Read, path)) {
        platform::storage::FileError::Throw(injected, path);
    }
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        platform::storage::FileError::Throw(errno, path);
    }
    // The pointer frees the digest context on every way out; the plain descriptor has no such
    // owner and is closed by hand.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) {
        ::close(file);
        throw std::runtime_error("Cannot start a SHA-256");
    }
    std::vector<char> block(256 << 10);
    while (true) {
        const ssize_t read = ::read(file, block.data(), block.size());
        if (read < 0) {
            // A signal interrupted the read before any byte arrived, so repeating it loses
            // nothing.
            if (errno == EINTR) {
                continue;
            }
            // Saved first, because close() may overwrite errno.
            const int error = errno;
            ::close(file);
            platform::storage::FileError::Throw(error, path);
        }
        if (read == 0) {
            break;
        }
        EVP_DigestUpdate(digest.get(), block.data(), static_cast<size_t>(read));
    }
    ::close(file);
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest.get(), value, &length);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7", and 32 bytes give 64 digits.
        text += Hex[value[i] >> 4];
        text += Hex[value[i] & 0x0f];
    }
    return text;
}

}  // namespace loaders
