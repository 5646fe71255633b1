#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "engine/core/task.h"

namespace catalogue {

// What the cache folder's fetched files take, by what they are.
struct CacheUse {
    uint64_t ItemFiles = 0;  // the items' own files (and their hash records)
    uint64_t Pictures = 0;   // previews and screenshots
    uint64_t Texts = 0;      // names, descriptions, the catalogue index

    bool operator==(const CacheUse&) const = default;
};

// Measures and frees the space of the fetched files (FolderToSave). Clearing takes the pictures
// and the item texts only: never an item's file, never the catalogue index (the catalogue on
// screen is read from it at the next start), never a transfer's ".temp" file, and never the file
// of a loader that lives now (a card, an open page or a download holds it), so nothing on screen
// loses what it shows or is about to read. A loader made later finds its file gone and fetches it
// again.
class CacheSpace {
public:
    enum class FileKind : uint8_t { ItemFile, Picture, Text };

    // By the key (the path below FolderToSave): an item file has a content kind's extension;
    // a picture one of the picture extensions; everything else is text. A hidden hash record
    // goes with the file it records.
    static FileKind KindOf(std::string_view key);

    // Walks the folder on a worker.
    static engine::core::Task<CacheUse> MeasureAsync();
    static CacheUse Measure(const std::filesystem::path& folder);

    // Gathers the live loaders' keys on the frame thread, then deletes on a worker; gives how
    // many files went. A file that cannot be deleted is logged and kept.
    static engine::core::Task<uint64_t> ClearPicturesAndTextsAsync();
    static uint64_t ClearPicturesAndTexts(const std::filesystem::path& folder,
                                          const std::unordered_set<std::string>& keptKeys);
};

}  // namespace catalogue
