#include "catalogue/addon_page_data.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "catalogue/content_file_parse_error.h"
#include "catalogue/content_file_parser.h"
#include "engine/core/already_reported_error.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/file_extensions.h"
#include "platform/storage/text_decode_error.h"
#include "widgets/sprite_loader.h"

namespace catalogue {

namespace {

using engine::core::CancellationToken;
using engine::core::Task;
using engine::render::SpritePtr;

std::filesystem::path LoadedPath(const loaders::IFileLoader& loader, std::string_view what) {
    const auto& path = loader.PathToLoadedFile();
    if (!path) {
        throw std::logic_error("The " + std::string(what) +
                               " is not loaded yet: run its loader first");
    }
    return *path;
}

// Runs where it is started (a worker): the read's continuation stays on the thread that ended
// the read, so the parse does not come back to the frame thread in between.
// The file came from the content server: one of gigabytes must not be read into memory.
void RefuseOversizedFile(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > ContentFileParser::MaxFileBytes) {
        throw ContentFileParseError(path.string() + ": " + std::to_string(size) +
                                    " bytes, more than the " +
                                    std::to_string(ContentFileParser::MaxFileBytes) +
                                    " a name or description file may have");
    }
}

template <class T>
Task<T> ReadAndParse(std::filesystem::path path, CancellationToken token,
                     T (*parse)(std::string_view)) {
    RefuseOversizedFile(path);
    auto read = loaders::FileExtensions::ReadAllTextAsync(
        path, platform::storage::TextEncoding::Utf8, token);
    std::string text = co_await read;
    token.ThrowIfCancellationRequested();
    T parsed = parse(text);
    co_return parsed;
}

// A file that arrived but cannot be read is dropped from the cache, so that the next load
// fetches it again: a proxy's error page or a portal's login page, once stored, would otherwise
// stand for the item's file for good.
// The files whose content failed this run (frame thread and workers alike).
class BrokenFiles {
public:
    static bool IsFirstFailure(const std::filesystem::path& path) {
        static std::mutex mutex;
        static std::unordered_set<std::string> seen;
        std::lock_guard lock(mutex);
        return seen.insert(path.string()).second;
    }
};

template <class T>
Task<T> ReadAndParseOrDrop(std::filesystem::path path, CancellationToken token,
                           T (*parse)(std::string_view)) {
    std::exception_ptr failure;
    try {
        auto reading = ReadAndParse<T>(path, token, parse);
        T parsed = co_await reading;
        co_return parsed;
    } catch (const ContentFileParseError&) {
        failure = std::current_exception();
    } catch (const platform::storage::TextDecodeError&) {
        failure = std::current_exception();
    }
    try {
        loaders::FileExtensions::Delete(path);
    } catch (...) {
        engine::core::Log::Exception(std::current_exception());
    }
    // Every card that shows the item fetches the file again; the same fault in the same file is
    // written to the log and reported once a run, not once a card.
    if (!BrokenFiles::IsFirstFailure(path)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            throw engine::core::AlreadyReportedError(error.what());
        }
    }
    std::rethrow_exception(failure);
}

template <class T>
Task<T> ReadAndParseOnWorker(std::filesystem::path path, CancellationToken token,
                             T (*parse)(std::string_view)) {
    auto start = [path, token, parse] { return ReadAndParseOrDrop<T>(path, token, parse); };
    auto started = engine::core::RunOnWorker(std::move(start));
    Task<T> parsing = co_await started;
    T parsed = co_await parsing;
    co_return parsed;
}

}  // namespace

AddonPageData::AddonPageData(catalogue::RewardAdType rewardAdType) : _rewardAdType(rewardAdType) {}

void AddonPageData::WatchImageLoaders() {
    for (size_t i = 0; i < ImageLoaders.size(); ++i) {
        auto index = static_cast<int32_t>(i);
        ImageLoaders[i]->OnSuccessLoadEnd.Subscribe([this, index] { OnImageLoaded.Raise(index); });
    }
}

const loaders::IFileLoader& AddonPageData::ImageLoaderAt(int32_t index) const {
    if (index < 0 || index >= ImagesCount()) {
        throw std::out_of_range("Screenshot " + std::to_string(index) + " of " +
                                std::to_string(ImagesCount()));
    }
    return *ImageLoaders[static_cast<size_t>(index)];
}

bool AddonPageData::IsImageLoaded(int32_t index) const {
    return ImageLoaderAt(index).IsLoaded();
}

Task<AddonName> AddonPageData::GetAddonName(CancellationToken cancellationToken) {
    std::filesystem::path path = LoadedPath(*AddonNameLoader, "name file");
    auto reading = ReadAndParseOnWorker<AddonName>(path, cancellationToken,
                                                   &ContentFileParser::ParseAddonName);
    AddonName name = co_await reading;
    co_return name;
}

Task<AddonTextFill> AddonPageData::GetAddonTextFill(CancellationToken cancellationToken) {
    std::filesystem::path path = LoadedPath(*AddonTextFillLoader, "description file");
    auto reading = ReadAndParseOnWorker<AddonTextFill>(path, cancellationToken,
                                                       &ContentFileParser::ParseAddonTextFill);
    AddonTextFill fill = co_await reading;
    co_return fill;
}

Task<SpritePtr> AddonPageData::GetPreviewImage(CancellationToken token) {
    std::filesystem::path path;
    try {
        path = LoadedPath(*PreviewImageLoader, "preview picture");
    } catch (...) {
        return Task<SpritePtr>::FromException(std::current_exception());
    }
    return widgets::SpriteLoader::LoadSpriteFromFile(path, token);
}

Task<SpritePtr> AddonPageData::GetImage(int32_t index, CancellationToken token) {
    std::filesystem::path path;
    try {
        path = LoadedPath(ImageLoaderAt(index), "screenshot " + std::to_string(index));
    } catch (...) {
        return Task<SpritePtr>::FromException(std::current_exception());
    }
    return widgets::SpriteLoader::LoadSpriteFromFile(path, token);
}

void AddonPageData::CancelAllImageLoading() {
    for (auto& loader : ImageLoaders) {
        loader->Cancel();
    }
}

}  // namespace catalogue
