/*
 * Works out the app's cache, data and assets folders and gives out copies of their normalised
 * paths. The constructor configures with empty options, so the defaults are in place before the
 * first getter runs; a later Configure replaces all three under the mutex and publishes a new
 * generation number, which marks paths copied earlier as out of date. Nothing here creates the
 * folders.
 */
#include "platform/storage/app_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/service_slots.h"

namespace platform::storage {

namespace {

// An empty HOME is treated like an unset one: the system's temporary folder takes its place, and
// the defaults end up below that.
std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::filesystem::path(home)
                                            : std::filesystem::temp_directory_path();
}

// The XDG rule: the variable if it holds an absolute path, else the fallback under $HOME.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    // A relative value is ignored: XDG_CACHE_HOME set to "cache" still gives .cache under the home
    // folder.
    if (value != nullptr && value[0] == '/') {
        return std::filesystem::path(value);
    }
    return Home() / fallbackUnderHome;
}

// Takes the error code form so that an unreadable current folder does not throw; the path is then
// only normalised and can stay relative. "/a/b/../c" becomes "/a/c".
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    // "/data/app/" ends in an empty file name and becomes "/data/app"; the root "/" is left as it
    // is.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

// The slash is included so that it goes on separating folders in a URL. Plain ranges keep the
// answer independent of the locale.
bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

AppFolders& AppFolders::Instance() {
    return engine::core::ServiceSlots::App().Get<AppFolders>(
        [] { return std::unique_ptr<AppFolders>(new AppFolders()); });
}

AppFolders::AppFolders() {
    Configure({});
}

void AppFolders::Configure(const AppFolderOptions& options) {
    // Keeps a getter from reading a path half replaced. Two getter calls can still fall on either
    // side of a Configure and return folders of different generations.
    std::lock_guard lock(_mutex);
    _cacheFolder = options.cacheDir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") / AppName
                                            : options.cacheDir;
    _dataFolder = options.dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") / AppName
                                          : options.dataDir;
    _assetsFolder = options.assetsDir.empty() ? DefaultAssetsFolder() : options.assetsDir;
    // Folders from the command line can be relative; resolving them once here keeps them in place
    // if the current folder changes later.
    _cacheFolder = WithoutTrailingSeparator(Absolute(_cacheFolder));
    _dataFolder = WithoutTrailingSeparator(Absolute(_dataFolder));
    _assetsFolder = WithoutTrailingSeparator(Absolute(_assetsFolder));
    // Counted across every instance (each app context has its own): a path kept from one
    // context's folders must not pass for the next one's.
    static std::atomic<uint64_t> configurations{0};
    // The first configuration gets 1, the next 2. It is stored while the lock is held, so a thread
    // that sees the new number and then calls a getter cannot be given the older folders.
    _generation.store(configurations.fetch_add(1, std::memory_order_acq_rel) + 1,
                      std::memory_order_release);
}

std::filesystem::path AppFolders::CacheFolder() const {
    std::lock_guard lock(_mutex);
    return _cacheFolder;
}

std::filesystem::path AppFolders::DataFolder() const {
    std::lock_guard lock(_mutex);
    return _dataFolder;
}

std::filesystem::path AppFolders::AssetsFolder() const {
    std::lock_guard lock(_mutex);
    return _assetsFolder;
}

std::string AppFolders::AssetsUrl() const {
    return FileUrl(AssetsFolder());
}

std::string AppFolders::FileUrl(const std::filesystem::path& absolutePath) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Goes byte by byte, so "é" in UTF-8 becomes "%C3%A9" and a space "%20". Unsigned, because a
    // negative char would index outside the hex digits.
    for (unsigned char c : WithoutTrailingSeparator(absolutePath).string()) {
        if (IsUnreserved(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

std::filesystem::path AppFolders::AssetsFolderFor(const std::filesystem::path& programFolder) {
    std::error_code error;
    // An error counts as "not a folder", so a missing or unreadable candidate just moves the
    // search on.
    const auto isFolder = [&](const std::filesystem::path& path) {
        return std::filesystem::is_directory(path, error);
    };
    if (isFolder(programFolder / "assets")) {
        return programFolder / "assets";
    }
    // An install to a prefix: PREFIX/bin/addon-catalogue beside PREFIX/share/addon-catalogue.
    const auto installed = (programFolder.parent_path() / "share" / AppName).lexically_normal();
    if (isFolder(installed)) {
        return installed;
    }
    // Climbs at most three levels and stops before the root: from /w/a/b/c/d it tries assets in
    // /w/a/b/c, /w/a/b and /w/a.
    auto folder = programFolder.parent_path();
    for (int level = 1; level < 4 && !folder.empty() && folder != folder.root_path();
         ++level, folder = folder.parent_path()) {
        if (isFolder(folder / "assets")) {
            return folder / "assets";
        }
    }
    // The empty path means nothing was found; DefaultAssetsFolder then goes on to its last resort.
    return {};
}

// ADDON_ASSETS_DIR (set for tests) wins over the folders found from the program's own path.
std::filesystem::path AppFolders::DefaultAssetsFolder() {
    if (const char* fromEnvironment = std::getenv("ADDON_ASSETS_DIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    std::error_code error;
    // The link names the running program whatever the current folder is. Where it cannot be read,
    // the search from the program's path is skipped.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        if (auto found = AssetsFolderFor(program.parent_path()); !found.empty()) {
            return found;
        }
    }
    // The last resort is not tested for existence, so a caller can receive a folder that is not
    // there.
    return std::filesystem::current_path(error) / "assets";
}

}  // namespace platform::storage
