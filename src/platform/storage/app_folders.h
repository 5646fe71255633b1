#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/storage/app_folder_options.h"

namespace platform::storage {

// The app's three folders:
//   cache   $XDG_CACHE_HOME/addon-catalogue (~/.cache/...), or --cache-dir: temporary, may vanish
//   data    $XDG_DATA_HOME/addon-catalogue (~/.local/share/...), or --data-dir: stored settings
//   assets  --assets-dir, else the packaged read-only asset folder found from the program's
//           path (AssetsFolderFor); readable by the web request through AssetsUrl()
// The folders are not created here: whoever writes into one creates it.
class AppFolders {
public:
    static constexpr std::string_view AppName = "addon-catalogue";

    static AppFolders& Instance();

    void Configure(const AppFolderOptions& options);

    std::filesystem::path CacheFolder() const;
    // Counts the Configure calls of every instance: a path derived from a folder stays right
    // while this holds.
    uint64_t Generation() const { return _generation.load(std::memory_order_acquire); }
    std::filesystem::path DataFolder() const;
    std::filesystem::path AssetsFolder() const;
    // "file://" and the asset folder's absolute path, percent-encoded, without a final "/".
    std::string AssetsUrl() const;

    // A file:// URL for an absolute path: every byte outside the unreserved set and "/" is
    // percent-encoded, so spaces, quotes and non-ASCII names survive the round trip.
    static std::string FileUrl(const std::filesystem::path& absolutePath);

    // The packaged asset folder for a program in programFolder, the first that exists of:
    // programFolder/assets (a relocated folder), programFolder/../share/addon-catalogue (an
    // install to any prefix), then assets/ up to three levels up (a source build). Empty when
    // none exists.
    static std::filesystem::path AssetsFolderFor(const std::filesystem::path& programFolder);

private:
    AppFolders();

    static std::filesystem::path DefaultAssetsFolder();

    mutable std::mutex _mutex;
    std::atomic<uint64_t> _generation{0};
    std::filesystem::path _cacheFolder;
    std::filesystem::path _dataFolder;
    std::filesystem::path _assetsFolder;
};

}  // namespace platform::storage
