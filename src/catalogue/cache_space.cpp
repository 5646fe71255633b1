/*
 * Sorts the files below the cache folder into item files, pictures and texts by their keys alone,
 * sums the sizes of each kind, and deletes pictures and texts on request. Measuring and clearing
 * share one directory walk and one classifier, so a file counted as an item file is not deleted by
 * clearing. The async forms collect the folder path and the live keys first, then hand a worker a
 * job that owns copies of them.
 */
#include "catalogue/cache_space.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <vector>

#include "catalogue/addon_page_data_loader_set.h"
#include "catalogue/bucket_data.h"
#include "catalogue/content_file_kinds.h"
#include "catalogue/folder_to_save.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"

namespace catalogue {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 6> kPictureExtensions = {".png",  ".jpg", ".jpeg",
                                                                ".webp", ".gif", ".bmp"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of a non-ASCII name can be.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "a/.b.png.sha256" records "a/b.png".
std::string RecordedKey(std::string_view key) {
    const size_t slash = key.rfind('/');
    const size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    constexpr std::string_view suffix = ".sha256";
    // At least one character must stand between the dot and the suffix, so ".sha256" itself is no
    // record and comes back unchanged. Testing the size first also keeps the subtractions below
    // from wrapping around.
    if (key.size() > nameAt + 1 + suffix.size() && key[nameAt] == '.' &&
        key.substr(key.size() - suffix.size()) == suffix) {
        return std::string(key.substr(0, nameAt)) +
               std::string(key.substr(nameAt + 1, key.size() - nameAt - 1 - suffix.size()));
    }
    return std::string(key);
}

bool IsTransfer(std::string_view key) {
    constexpr std::string_view suffix = ".temp";
    return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
}

// A prefix test, so files whose names continue the index key, such as its ".new" and ".minisig"
// companions, match as well.
bool IsIndexFile(std::string_view key) {
    const std::string& index = BucketData::ObjectsListFileKey();
    return key.substr(0, index.size()) == index;
}

// Each regular file below the folder with its key ("/"-separated); errors end the walk quietly
// (a folder that vanished has nothing in it).
template <class Visit>
void EachFile(const fs::path& folder, Visit visit) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // Separate from the walk's own error, so one unreadable entry is skipped and does not end
        // the loop.
        std::error_code fileError;
        if (!walk->is_regular_file(fileError) || fileError) {
            continue;
        }
        const std::string key = walk->path().lexically_relative(folder).generic_string();
        visit(walk->path(), key);
    }
}

}  // namespace

CacheSpace::FileKind CacheSpace::KindOf(std::string_view key) {
    const std::string file = RecordedKey(key);
    // Tested before the pictures: an extension in both lists makes an item file, which clearing
    // leaves alone.
    if (ContentFileKinds::Packaged().IsContentFileKey(file)) {
        return FileKind::ItemFile;
    }
    const std::string extension = Lower(fs::path(file).extension().string());
    for (std::string_view picture : kPictureExtensions) {
        if (extension == picture) {
            return FileKind::Picture;
        }
    }
    return FileKind::Text;
}

CacheUse CacheSpace::Measure(const fs::path& folder) {
    CacheUse use;
    // The index and unfinished transfers are counted too, so pictures plus texts can come to more
    // than clearing frees. A file that vanishes between the walk and the size query adds nothing.
    EachFile(folder, [&use](const fs::path& path, const std::string& key) {
        std::error_code error;
        const uintmax_t size = fs::file_size(path, error);
        if (error) {
            return;
        }
        switch (KindOf(key)) {
            case FileKind::ItemFile:
                use.ItemFiles += size;
                break;
            case FileKind::Picture:
                use.Pictures += size;
                break;
            case FileKind::Text:
                use.Texts += size;
                break;
        }
    });
    return use;
}

engine::core::Task<CacheUse> CacheSpace::MeasureAsync() {
    auto measure = [folder = FolderToSave::FolderPath()] { return Measure(folder); };
    auto measuring = engine::core::RunOnWorker(std::move(measure));
    CacheUse use = co_await measuring;
    co_return use;
}

uint64_t CacheSpace::ClearPicturesAndTexts(const fs::path& folder,
                                           const std::unordered_set<std::string>& keptKeys) {
    // Collected first and deleted after the walk, because it is unspecified whether a directory
    // iterator notices files removed while it runs.
    std::vector<fs::path> doomed;
    // Kept keys protect hash records too: "a/.b.png.sha256" is looked up as "a/b.png".
    EachFile(folder, [&](const fs::path& path, const std::string& key) {
        // A ".temp" file is a transfer under way: its loader renames it into place.
        if (KindOf(key) == FileKind::ItemFile || IsIndexFile(key) || IsTransfer(key) ||
            keptKeys.count(RecordedKey(key)) != 0) {
            return;
        }
        doomed.push_back(path);
    });
    uint64_t deleted = 0;
    for (const fs::path& path : doomed) {
        std::error_code error;
        // For a file that is already gone, remove gives false without an error: it is neither
        // counted nor logged.
        if (fs::remove(path, error)) {
            ++deleted;
        } else if (error) {
            engine::core::Log::Error("Clearing the cache: " + path.string() + " stays (" +
                                     error.message() + ")");
        }
    }
    return deleted;
}

engine::core::Task<uint64_t> CacheSpace::ClearPicturesAndTextsAsync() {
    std::unordered_set<std::string> kept;
    for (const auto* set :
         {&AddonPageDataLoaderSet::FromServer(), &AddonPageDataLoaderSet::FromStreamingAssets()}) {
        for (std::string& key : (*set)->LiveKeys()) {
            kept.insert(std::move(key));
        }
    }
    // The job owns its set, so the worker does not touch the loader sets. A key that goes live
    // after the loop above is not in it.
    auto clear = [folder = FolderToSave::FolderPath(), kept = std::move(kept)] {
        return ClearPicturesAndTexts(folder, kept);
    };
    auto clearing = engine::core::RunOnWorker(std::move(clear));
    uint64_t deleted = co_await clearing;
    engine::core::Log::Info("Cleared " + std::to_string(deleted) +
                            " pictures and texts from the cache");
    co_return deleted;
}

}  // namespace catalogue
