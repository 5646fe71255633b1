#include "catalogue/addon_page_data.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "catalogue/content_file_parse_error.h"
#include "catalogue/content_file_parser.h"
#include "catalogue/item_records.h"
#include "engine/core/already_reported_error.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/file_extensions.h"
#include "platform/storage/text_decode_error.h"
#include "platform/storage/text_decoder.h"
#include "widgets/sprite_loader.h"

namespace catalogue {

namespace {

using engine::core::CancellationToken;
using engine::core::Task;
using engine::render::SpritePtr;

std::filesystem::path LoadedPath(const std::shared_ptr<loaders::IFileLoader>& loader,
                                 std::string_view what) {
    static const std::optional<std::filesystem::path> none;
    const auto& path = loader ? loader->PathToLoadedFile() : none;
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
    // The error_code overload does not throw: when the size cannot be found, the check is passed
    // over and the read that follows deals with the file.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > ContentFileParser::MaxFileBytes) {
        throw ContentFileParseError(path.string() + ": " + std::to_string(size) +
                                    " bytes, more than the " +
                                    std::to_string(ContentFileParser::MaxFileBytes) +
                                    " a name or description file may have");
    }
}

// With the file's bytes at hand (a small file its loader has just put in place) nothing is read
// and it all ends inside the call.
template <class T>
Task<T> ReadAndParse(std::filesystem::path path, CancellationToken token,
                     T (*parse)(std::string_view), std::shared_ptr<const std::string> body) {
    std::string text;
    if (body) {
        text = loaders::FileExtensions::NormalizeLines(
            platform::storage::TextDecoder::Decode(*body, platform::storage::TextEncoding::Utf8),
            token);
    } else {
        RefuseOversizedFile(path);
        auto read = loaders::FileExtensions::ReadAllTextAsync(
            path, platform::storage::TextEncoding::Utf8, token);
        text = co_await read;
    }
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
                           T (*parse)(std::string_view),
                           std::shared_ptr<const std::string> body = nullptr) {
    std::exception_ptr failure;
    try {
        auto reading = ReadAndParse<T>(path, token, parse, std::move(body));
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

// A small body its loader kept is parsed at once on the calling thread instead.
template <class T>
Task<T> ReadAndParseOnWorker(std::filesystem::path path, CancellationToken token,
                             T (*parse)(std::string_view),
                             std::shared_ptr<const std::string> body) {
    if (body) {
        auto parsing = ReadAndParseOrDrop<T>(std::move(path), token, parse, std::move(body));
        T parsed = co_await parsing;
        co_return parsed;
    }
    auto start = [path, token, parse] { return ReadAndParseOrDrop<T>(path, token, parse); };
    auto started = engine::core::RunOnWorker(std::move(start));
    Task<T> parsing = co_await started;
    T parsed = co_await parsing;
    co_return parsed;
}

}  // namespace

AddonPageData::AddonPageData(const AddonPageDataKeys& links, catalogue::RewardAdType rewardAdType,
                             std::shared_ptr<AddonPageDataLoaderSet> loaderSet)
    : AddonPageData(std::make_shared<const AddonPageDataKeys>(links), rewardAdType,
                    std::move(loaderSet)) {}

AddonPageData::AddonPageData(std::shared_ptr<const AddonPageDataKeys> links,
                             catalogue::RewardAdType rewardAdType,
                             std::shared_ptr<AddonPageDataLoaderSet> loaderSet)
    : _keys(std::move(links)), _rewardAdType(rewardAdType), _loaderSet(std::move(loaderSet)) {
    if (!_keys) {
        throw std::invalid_argument("AddonPageData needs its index entry");
    }
}

uint32_t AddonPageData::ImageSlot(int32_t index) const {
    if (index < 0 || index >= ImagesCount()) {
        throw std::out_of_range("Screenshot " + std::to_string(index) + " of " +
                                std::to_string(ImagesCount()));
    }
    return Slot::FirstImage + static_cast<uint32_t>(index);
}

bool AddonPageData::IsRefused(uint32_t slot) const {
    if (_keys->IsChecked) {
        return std::binary_search(_keys->RefusedSlots.begin(), _keys->RefusedSlots.end(), slot);
    }
    auto key = _keys->KeyAt(slot);
    return key && !AddonPageDataLoaderSet::IsSafeKey(*key);
}

std::shared_ptr<loaders::IFileLoader> AddonPageData::LiveLoaderAt(uint32_t slot) const {
    if (!_live || slot >= _live->slots.size()) {
        return nullptr;
    }
    return _live->slots[slot].lock();
}

std::shared_ptr<loaders::IFileLoader> AddonPageData::LoaderAt(uint32_t slot) {
    if (auto loader = LiveLoaderAt(slot)) {
        return loader;
    }
    if (!_live) {
        _live = std::make_shared<LiveLoaders>();
        _live->slots.resize(Slot::FirstImage + _keys->ImageKeys.size());
    }
    std::optional<std::string_view> key = _keys->KeyAt(slot);
    const bool isRefused = IsRefused(slot);
    std::shared_ptr<loaders::IFileLoader> loader;
    if (isRefused && _keys->IsChecked) {
        loader = _loaderSet->Refused(*key);  // the index check has logged it
    } else if (slot == Slot::Addon) {
        platform::web::ExpectedBody expected;
        expected.size = _keys->Optional.AddonSize;
        expected.sha256 = std::string(_keys->Optional.AddonSha256.value_or(std::string_view()));
        loader = _loaderSet->ContentFile(key, std::move(expected));
        // Each download that ends well is recorded in the data folder, with the file's size.
        loaders::IFileLoader* raw = loader.get();
        loader->OnSuccessLoadEnd.Subscribe([raw, item = ItemSnapshot::Of(*_keys)]() mutable {
            std::error_code error;
            if (raw->PathToLoadedFile()) {
                const uintmax_t size = std::filesystem::file_size(*raw->PathToLoadedFile(), error);
                item.Size = error ? item.Size : static_cast<uint64_t>(size);
            }
            item.At = 0;
            ItemRecords::Instance().RecordDownload(item);
        });
    } else {
        // Checked whether or not the index was signed: a hash is a cheap check of the transfer
        // and of the cache, and the item file's own is checked either way.
        platform::web::ExpectedBody expected;
        expected.sha256 = std::string(_keys->Sha256At(slot));
        loader = _loaderSet->Restarting(key, isRefused, std::move(expected));
    }
    _live->slots[slot] = loader;
    if (slot >= Slot::FirstImage) {
        // Another record (or another screenshot of this one) may share the loader: each
        // subscribes its own index, for as long as the loader lives.
        auto index = static_cast<int32_t>(slot - Slot::FirstImage);
        std::weak_ptr<LiveLoaders> live = _live;
        loader->OnSuccessLoadEnd.Subscribe([this, live, index] {
            if (!live.expired()) {
                OnImageLoaded.Raise(index);
            }
        });
    }
    return loader;
}

std::shared_ptr<loaders::IFileLoader> AddonPageData::ImageLoader(int32_t index) {
    return LoaderAt(ImageSlot(index));
}

bool AddonPageData::IsImageLoaded(int32_t index) const {
    auto loader = LiveLoaderAt(ImageSlot(index));
    return loader && loader->IsLoaded();
}

size_t AddonPageData::LiveLoaderCount() const {
    if (!_live) {
        return 0;
    }
    size_t count = 0;
    for (const auto& loader : _live->slots) {
        count += loader.expired() ? 0 : 1;
    }
    return count;
}

Task<AddonName> AddonPageData::GetAddonName(CancellationToken cancellationToken) {
    auto loader = LiveLoaderAt(Slot::Name);
    std::filesystem::path path = LoadedPath(loader, "name file");
    auto reading = ReadAndParseOnWorker<AddonName>(
        path, cancellationToken, &ContentFileParser::ParseAddonName, loader->LoadedBody());
    AddonName name = co_await reading;
    co_return name;
}

Task<AddonTextFill> AddonPageData::GetAddonTextFill(CancellationToken cancellationToken) {
    auto loader = LiveLoaderAt(Slot::Description);
    std::filesystem::path path = LoadedPath(loader, "description file");
    auto reading = ReadAndParseOnWorker<AddonTextFill>(
        path, cancellationToken, &ContentFileParser::ParseAddonTextFill, loader->LoadedBody());
    AddonTextFill fill = co_await reading;
    co_return fill;
}

Task<SpritePtr> AddonPageData::GetPreviewImage(CancellationToken token) {
    std::filesystem::path path;
    try {
        path = LoadedPath(LiveLoaderAt(Slot::Preview), "preview picture");
    } catch (...) {
        return Task<SpritePtr>::FromException(std::current_exception());
    }
    return widgets::SpriteLoader::LoadSpriteFromFile(path, token);
}

Task<SpritePtr> AddonPageData::GetImage(int32_t index, CancellationToken token) {
    std::filesystem::path path;
    try {
        path = LoadedPath(LiveLoaderAt(ImageSlot(index)), "screenshot " + std::to_string(index));
    } catch (...) {
        return Task<SpritePtr>::FromException(std::current_exception());
    }
    return widgets::SpriteLoader::LoadSpriteFromFile(path, token);
}

void AddonPageData::CancelAllImageLoading() {
    for (int32_t index = 0; index < ImagesCount(); ++index) {
        if (auto loader = LiveLoaderAt(ImageSlot(index))) {
            loader->Cancel();
        }
    }
}

}  // namespace catalogue
