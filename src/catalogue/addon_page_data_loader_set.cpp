#include "catalogue/addon_page_data_loader_set.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "catalogue/bucket_data.h"
#include "catalogue/content_file_kinds.h"
#include "catalogue/folder_to_save.h"
#include "loaders/cache_limit.h"
#include "loaders/file_loader.h"
#include "loaders/file_loader_from_streaming_assets.h"
#include "loaders/file_loader_restart_on_error.h"
#include "loaders/key_path.h"
#include "loaders/refused_file_loader.h"
#include "loaders/unsafe_key_error.h"

namespace catalogue {

namespace {

using loaders::LoadStatus;

// The loader of a key that the index check refused: nothing to fetch, nothing to retry.
class RefusedKeyLoader : public loaders::IFileLoader {
public:
    bool IsLoading() const override { return false; }
    bool IsLoaded() const override { return false; }
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override { return _none; }
    engine::core::Task<LoadStatus> Load() override {
        OnLoadingStart.Raise();
        OnLoadEnd.Raise(LoadStatus::UnknownError);
        return engine::core::Task<LoadStatus>::FromResult(LoadStatus::UnknownError);
    }
    void Cancel() override {}

private:
    std::optional<std::filesystem::path> _none;
};

// The pictures and texts of the items, which the cache limit may remove: the files that a card
// or a page fetches again when it needs them. Item files, the index and its signature, and any
// partial download are never among them.
bool IsPictureOrText(std::string_view key) {
    if (key == BucketData::ObjectsListFileKey()) {
        return false;
    }
    const std::string extension = std::filesystem::path(key).extension().string();
    for (const char* counted : {".png", ".jpg", ".jpeg", ".webp", ".txt", ".json"}) {
        if (extension == counted) {
            return true;
        }
    }
    return false;
}

}  // namespace

AddonPageDataLoaderSet::AddonPageDataLoaderSet(PlainLoaderFactory makePlain)
    : _makePlain(std::move(makePlain)) {}

const std::shared_ptr<AddonPageDataLoaderSet>& AddonPageDataLoaderSet::FromServer() {
    static const bool isCounting = [] {
        loaders::CacheLimit::SetCountedKeys(IsPictureOrText);
        return true;
    }();
    (void)isCounting;
    static const auto set = std::make_shared<AddonPageDataLoaderSet>(
        [](std::string key,
           platform::web::ExpectedBody expected) -> std::unique_ptr<loaders::IFileLoader> {
            auto loader = std::make_unique<loaders::FileLoader>(
                std::move(key), BucketData::Location(), std::move(expected));
            loader->AdoptCachedFile();
            return loader;
        });
    return set;
}

const std::shared_ptr<AddonPageDataLoaderSet>& AddonPageDataLoaderSet::FromStreamingAssets() {
    static const auto set = std::make_shared<AddonPageDataLoaderSet>(
        // Packaged files are checked when the package is made.
        [](std::string key, platform::web::ExpectedBody) -> std::unique_ptr<loaders::IFileLoader> {
            auto loader = std::make_unique<loaders::FileLoaderFromStreamingAssets>(
                std::move(key), FolderToSave::FolderPath());
            loader->AdoptCachedFile();
            return loader;
        });
    return set;
}

std::shared_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::ContentFile(
    std::optional<std::string_view> key, platform::web::ExpectedBody expected) {
    const ContentFileKinds& kinds = ContentFileKinds::Packaged();
    if (key && !key->empty() && !kinds.IsContentFileKey(*key)) {
        return std::make_shared<loaders::RefusedFileLoader>(kinds.RefusalOf(*key));
    }
    auto loader = Shared(key.value_or(std::string_view()), Kind::Plain, std::move(expected));
    // The item's own file is the one large enough to be worth resuming after a cut; name,
    // description and picture files simply start over.
    if (auto* fromServer = dynamic_cast<loaders::FileLoader*>(loader.get())) {
        fromServer->SetResumable(true);
    }
    return loader;
}

bool AddonPageDataLoaderSet::IsSafeKey(std::string_view key) {
    return loaders::KeyPath::IsSafe(key);
}

std::shared_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Restarting(
    std::optional<std::string_view> key, bool isRefused, platform::web::ExpectedBody expected) {
    if (!key || isRefused) {
        return Plain(key);
    }
    return Shared(*key, Kind::Restarting, std::move(expected));
}

std::shared_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Plain(
    std::optional<std::string_view> key) {
    return Shared(key.value_or(std::string_view()), Kind::Plain);
}

std::shared_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Refused(std::string_view key) {
    return Shared(key, Kind::Refused);
}

std::vector<std::string> AddonPageDataLoaderSet::LiveKeys() const {
    std::vector<std::string> keys;
    for (const auto& [entry, loader] : _registry->live) {
        if (!loader.expired() && entry.size() > 1) {
            keys.push_back(entry.substr(1));
        }
    }
    return keys;
}

std::shared_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Shared(
    std::string_view key, Kind kind, platform::web::ExpectedBody expected) {
    // A restarting and a plain loader of one key are two different loaders.
    std::string entry;
    entry.reserve(key.size() + 1);
    entry += static_cast<char>(kind);
    entry += key;
    auto found = _registry->live.find(entry);
    if (found != _registry->live.end()) {
        if (auto loader = found->second.lock()) {
            return loader;
        }
    }
    std::unique_ptr<loaders::IFileLoader> made;
    if (kind == Kind::Refused) {
        made = std::make_unique<RefusedKeyLoader>();
    } else {
        made = _makePlain(std::string(key), std::move(expected));
        if (kind == Kind::Restarting) {
            made = std::make_unique<loaders::FileLoaderRestartOnError>(std::move(made));
        }
    }
    // The last holder takes the loader's entry out with it; the set may be gone by then.
    std::weak_ptr<Registry> registry = _registry;
    std::shared_ptr<loaders::IFileLoader> loader(
        made.release(), [registry, entry](loaders::IFileLoader* gone) {
            if (auto live = registry.lock()) {
                auto it = live->live.find(entry);
                if (it != live->live.end() && it->second.expired()) {
                    live->live.erase(it);
                }
            }
            delete gone;
        });
    _registry->live[entry] = loader;
    return loader;
}

}  // namespace catalogue
