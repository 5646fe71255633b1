#pragma once

#include <filesystem>

namespace platform::storage {

// Folders given on the command line; an empty one keeps its default.
struct AppFolderOptions {
    std::filesystem::path cacheDir;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
};

}  // namespace platform::storage
