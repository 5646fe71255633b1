#pragma once

#include <filesystem>

namespace catalogue {

// Where every fetched file is kept: the app's cache folder joined with "FillData"; a file's key
// is its relative path below it (the index lands in "v12/objectsList.json"). The path is joined
// once and kept until the app's folders are configured again.
class FolderToSave {
public:
    static std::filesystem::path FolderPath();
};

}  // namespace catalogue
