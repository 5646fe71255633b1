#pragma once

#include <filesystem>
#include <string>

namespace loaders {

// The SHA-256 of a local file as 64 lower-case hex digits, read in blocks (never whole in
// memory). Throws the platform's typed file errors when it cannot be read.
std::string FileSha256(const std::filesystem::path& path);

}  // namespace loaders
