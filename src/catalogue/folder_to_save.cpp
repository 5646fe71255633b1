#include "catalogue/folder_to_save.h"

#include <mutex>

#include "platform/storage/app_folders.h"

namespace catalogue {

std::filesystem::path FolderToSave::FolderPath() {
    // Joined once per configuration of the app's folders, not once per loader.
    static std::mutex mutex;
    static uint64_t generation = 0;
    static std::filesystem::path folder;
    auto& folders = platform::storage::AppFolders::Instance();
    std::lock_guard lock(mutex);
    const uint64_t current = folders.Generation();
    if (generation != current || folder.empty()) {
        folder = folders.CacheFolder() / "FillData";
        generation = current;
    }
    return folder;
}

}  // namespace catalogue
