/*
 * The path is put together on each call; no folder is created here.
 */
#include "catalogue/folder_to_save.h"

#include "platform/storage/app_folders.h"

namespace catalogue {

std::filesystem::path FolderToSave::FolderPath() {
    return platform::storage::AppFolders::Instance().CacheFolder() / "FillData";
}

}  // namespace catalogue
