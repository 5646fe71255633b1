#include "catalogue/catalogue_refresh.h"

#include <exception>
#include <unordered_set>

#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_data.h"
#include "catalogue/bucket_objects_loader.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/cache_database.h"
#include "loaders/file_extensions.h"
#include "loaders/key_path.h"
#include "platform/storage/file_system.h"

namespace catalogue {

using engine::core::Log;
using engine::core::Task;
using platform::storage::FileSystem;
using platform::web::TransferOutcome;

namespace {

void AddKeys(const AddonPageDataKeys& entry, std::unordered_set<std::string>& keys) {
    for (uint32_t slot = 0; slot < AddonPageDataKeys::FirstImage + entry.ImageKeys.size(); ++slot) {
        if (auto key = entry.KeyAt(slot)) {
            keys.emplace(*key);
        }
    }
}

}  // namespace

CatalogueRefresh::CatalogueRefresh(std::string indexKey, loaders::ContentLocation location)
    : _indexKey(std::move(indexKey)), _location(std::move(location)) {
    _current = this;
}

CatalogueRefresh::CatalogueRefresh()
    : CatalogueRefresh(BucketData::ObjectsListFileKey(), BucketData::Location()) {}

CatalogueRefresh::~CatalogueRefresh() {
    if (_current == this) {
        _current = nullptr;
    }
}

std::filesystem::path CatalogueRefresh::CachedIndexPath() const {
    return loaders::KeyPath::Resolve(_location.folder, _indexKey);
}

bool CatalogueRefresh::HasCachedIndex() const {
    return FileSystem::Instance().Exists(CachedIndexPath());
}

CatalogueRefresh::Checked CatalogueRefresh::CheckAndReplace(const std::filesystem::path& fresh,
                                                            const std::filesystem::path& cached,
                                                            const std::filesystem::path& folder) {
    Checked checked;
    auto& files = FileSystem::Instance();
    if (files.Exists(cached) && files.ReadAllBytes(fresh) == files.ReadAllBytes(cached)) {
        // A full answer with the same bytes (the validators were lost with the database).
        files.Delete(fresh);
        return checked;
    }
    checked.entries =
        std::make_shared<std::vector<AddonPageDataKeys>>(BucketObjectsLoader::ReadIndex(fresh));
    std::unordered_set<std::string> oldKeys;
    try {
        for (const auto& entry : BucketObjectsLoader::ReadIndex(cached)) {
            AddKeys(entry, oldKeys);
        }
    } catch (const std::exception& error) {
        // The old copy went bad in the cache: nothing is known of what left.
        Log::Info(std::string("The cached index could not be read for its keys: ") + error.what());
    }
    FileSystem::Instance().Replace(fresh, cached);
    std::unordered_set<std::string> newKeys;
    for (const auto& entry : *checked.entries) {
        AddKeys(entry, newKeys);
    }
    for (const auto& key : oldKeys) {
        if (newKeys.contains(key) || !loaders::KeyPath::IsSafe(key)) {
            continue;
        }
        checked.removedKeys.push_back(key);
        std::error_code ignored;
        std::filesystem::remove(loaders::KeyPath::Resolve(folder, key), ignored);
    }
    return checked;
}

Task<CatalogueRefresh::Outcome> CatalogueRefresh::Revalidate() {
    // A road of an earlier configuration of the app's folders leaves the new cache alone.
    if (IsRevalidating() || _location.folder != BucketData::Location().folder) {
        co_return Outcome::Cancelled;
    }
    auto self = _lifetime.Weak(this);
    const std::filesystem::path folder = _location.folder;
    const std::filesystem::path cached = CachedIndexPath();
    std::filesystem::path fresh = cached;
    fresh += ".new";
    loaders::CacheDatabase& database = loaders::CacheDatabase::For(folder);
    loaders::Validators validators;
    if (auto record = database.Find(_indexKey)) {
        validators = record->validators;
    }
    std::string url;
    loaders::LoadResult result;
    std::exception_ptr failure;
    try {
        url = _location.baseUrl() + "/" + _indexKey;
        auto load = _loader.Load(url, fresh, validators);
        result = co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return Outcome::Cancelled;
    }
    if (failure) {
        Log::Exception(failure);
        co_return Outcome::Failed;
    }
    switch (result.Outcome) {
        case TransferOutcome::NotModified:
            loaders::CacheDatabase::For(folder).MarkRevalidated(_indexKey);
            _isOffline = false;
            co_return Outcome::Unchanged;
        case TransferOutcome::Aborted:
            co_return Outcome::Cancelled;
        case TransferOutcome::Cut:
            if (!_isOffline) {
                _isOffline = true;
                Log::Info("Offline: the saved catalogue is shown (" + result.LogText() + ")");
                OnOffline.Raise();
            }
            co_return Outcome::Offline;
        case TransferOutcome::Completed:
            break;
        default:
            Log::Error("The catalogue index could not be revalidated: " + result.LogText());
            co_return Outcome::Failed;
    }
    _isOffline = false;
    _isChecking = true;
    Checked checked;
    try {
        auto job = [fresh, cached, folder] { return CheckAndReplace(fresh, cached, folder); };
        auto check = engine::core::RunOnWorker(std::move(job));
        checked = co_await check;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return Outcome::Cancelled;
    }
    _isChecking = false;
    if (failure) {
        // The server's new copy is broken; the one in use stays, and the next start asks again.
        Log::Exception(failure);
        engine::core::Analytics::ReportUnhandledException(failure);
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        co_return Outcome::Broken;
    }
    loaders::CacheDatabase& after = loaders::CacheDatabase::For(folder);
    if (!checked.entries) {
        after.Store(_indexKey, result.ResponseValidators);
        co_return Outcome::Unchanged;
    }
    after.AdvanceIndexGeneration();
    after.Store(_indexKey, result.ResponseValidators);
    after.Forget(checked.removedKeys);
    Log::Info("A new catalogue index is in place: " + std::to_string(checked.entries->size()) +
              " items, " + std::to_string(checked.removedKeys.size()) + " files left the cache");
    _pending = std::move(checked.entries);
    OnUpdateAvailable.Raise();
    co_return Outcome::Updated;
}

Task<> CatalogueRefresh::ApplyPendingAsync() {
    if (!_pending) {
        co_return;
    }
    // The store keeps its earlier records, which point into the earlier entries, until the
    // fill is done.
    std::shared_ptr<std::vector<AddonPageDataKeys>> earlier = std::move(_applied);
    _applied = std::move(_pending);
    _pending.reset();
    auto fill = AddonPageDataStorage::Instance().SetKeysAsync(_applied);
    co_await fill;
    earlier.reset();
}

}  // namespace catalogue
