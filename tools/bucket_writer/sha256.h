#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tools::bucket_writer {

// SHA-256 through OpenSSL's libcrypto, as 64 lowercase hex digits.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::string_view bytes);
    // The digest of everything given so far; the object is spent afterwards.
    std::string FinishHex();

    static std::string OfBytes(std::string_view bytes);
    // Streams the file, so an item file of gigabytes is never held in memory. Throws
    // runtime_error naming the file when it cannot be read; `size` gets its length.
    static std::string OfFile(const std::filesystem::path& path, std::uint64_t* size = nullptr);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

}  // namespace tools::bucket_writer
