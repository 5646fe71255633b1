/*
 * Asks a server whether the cached catalogue index is still current, downloads a newer one beside
 * it, and swaps it in after a worker has checked and parsed it. Revalidate chooses the servers,
 * RevalidateFrom handles one server's answer, and CheckAndReplace does the file work; the parsed
 * entries then wait in _pending until ApplyPendingAsync gives them to the store. The object can be
 * destroyed while a coroutine waits, so members are used after a wait only once a weak self has
 * been tested. New validators are stored only after the check has passed, so a refused or broken
 * body is not recorded as the current one.
 */
#include "catalogue/catalogue_refresh.h"

#include <exception>
#include <unordered_set>

#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_data.h"
#include "catalogue/bucket_objects_loader.h"
#include "catalogue/index_signature_error.h"
#include "catalogue/signed_index_loader.h"
#include "catalogue/signed_index_pair.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/cache_database.h"
#include "loaders/file_extensions.h"
#include "loaders/key_path.h"
#include "loaders/mirror_health.h"
#include "platform/storage/file_system.h"

namespace catalogue {

using engine::core::Log;
using engine::core::Task;
using platform::storage::FileSystem;
using platform::web::TransferOutcome;

namespace {

// Slots below FirstImage are the fixed ones, and the images follow: an entry with 3 image keys is
// asked for FirstImage + 3 slots. A slot without a key adds nothing, and the set absorbs
// duplicates.
void AddKeys(const AddonPageDataKeys& entry, std::unordered_set<std::string>& keys) {
    for (uint32_t slot = 0; slot < AddonPageDataKeys::FirstImage + entry.ImageKeys.size(); ++slot) {
        if (auto key = entry.KeyAt(slot)) {
            keys.emplace(*key);
        }
    }
}

// "bad signature: the signature does not match …" for a refused pair; none for other failures.
std::optional<std::string> RefusalOf(std::exception_ptr failure) {
    // Rethrowing is how the type behind an exception_ptr is found. The pointer must not be null,
    // which the caller tests first.
    try {
        std::rethrow_exception(failure);
    } catch (const IndexSignatureError& error) {
        return std::string(IndexSignatureFaultName(error.Fault())) + ": " + error.what();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

CatalogueRefresh::CatalogueRefresh(std::string indexKey, loaders::ContentLocation location,
                                   std::vector<IndexPublicKey> keys)
    : _indexKey(std::move(indexKey)), _location(std::move(location)), _keys(std::move(keys)) {
    _current = this;
}

// Delegates with no keys and fills them in afterwards. When reading them fails _keys stays empty,
// which alone would look like a setup without signatures; _isKeysUnreadable tells the two apart.
CatalogueRefresh::CatalogueRefresh()
    : CatalogueRefresh(BucketData::ObjectsListFileKey(), BucketData::Location()) {
    try {
        _keys = SignedIndexLoader::ConfiguredKeys();
    } catch (const std::exception& error) {
        // Whether a new index must be signed is not known: none is taken.
        Log::Exception(error);
        _isKeysUnreadable = true;
    }
}

CatalogueRefresh::~CatalogueRefresh() {
    // A refresh made later may have become current already, and its pointer must survive this
    // destructor.
    if (_current == this) {
        _current = nullptr;
    }
}

std::filesystem::path CatalogueRefresh::CachedIndexPath() const {
    return loaders::KeyPath::Resolve(_location.folder, _indexKey);
}

bool CatalogueRefresh::HasCachedIndex() const {
    const std::filesystem::path cached = CachedIndexPath();
    auto& files = FileSystem::Instance();
    // Tests only that the files exist; their contents are not read or checked here.
    return files.Exists(cached) &&
           (_keys.empty() || files.Exists(SignedIndexPair::SignaturePathOf(cached)));
}

// Static and handed all it needs, because it runs on a worker while the object may be destroyed.
// The signature check and the parse come before the first rename, so an exception from either
// leaves the cached pair as it was. Null entries in the result mean that the bytes were the same.
CatalogueRefresh::Checked CatalogueRefresh::CheckAndReplace(
    const std::filesystem::path& fresh, const std::filesystem::path& cached,
    const std::filesystem::path& folder, const std::vector<IndexPublicKey>& keys) {
    Checked checked;
    auto& files = FileSystem::Instance();
    const std::filesystem::path signature = SignedIndexPair::SignaturePathOf(cached);
    const std::filesystem::path freshSignature = SignedIndexPair::FreshPathOf(signature);
    if (!keys.empty()) {
        // Before a byte of it is parsed.
        SignedIndexPair::Check(fresh, freshSignature, keys,
                               SignedIndexPair::TrustedGeneration(signature, keys));
    }
    if (files.Exists(cached) && files.ReadAllBytes(fresh) == files.ReadAllBytes(cached)) {
        // A full answer with the same bytes (the validators were lost with the database). Its
        // signature, checked above, may be a new one (another key, a new generation).
        if (!keys.empty()) {
            files.Replace(freshSignature, signature);
            SignedIndexPair::RecordChecked(cached);
        }
        files.Delete(fresh);
        return checked;
    }
    checked.entries =
        std::make_shared<std::vector<AddonPageDataKeys>>(BucketObjectsLoader::ReadIndex(fresh));
    // The old keys must be read before the rename below, since afterwards the cached path holds
    // the new index. If reading fails the set stays empty and no cached file is deleted.
    std::unordered_set<std::string> oldKeys;
    try {
        for (const auto& entry : BucketObjectsLoader::ReadIndex(cached)) {
            AddKeys(entry, oldKeys);
        }
    } catch (const std::exception& error) {
        // The old copy went bad in the cache: nothing is known of what left.
        Log::Info(std::string("The cached index could not be read for its keys: ") + error.what());
    }
    if (keys.empty()) {
        files.Replace(fresh, cached);
    } else {
        SignedIndexPair::PutInPlace(fresh, freshSignature, cached);
    }
    std::unordered_set<std::string> newKeys;
    for (const auto& entry : *checked.entries) {
        AddKeys(entry, newKeys);
    }
    // With a.png and b.png in the old index and b.png and c.png in the new one, only a.png goes.
    // An unsafe key is skipped before it can be resolved into a path to delete.
    for (const auto& key : oldKeys) {
        if (newKeys.contains(key) || !loaders::KeyPath::IsSafe(key)) {
            continue;
        }
        // Reported even when the file was not there or cannot be deleted, so the caller has the
        // database forget the key either way.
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
    if (_isKeysUnreadable) {
        co_return Outcome::Failed;
    }
    auto self = _lifetime.Weak(this);
    loaders::CacheDatabase& database = loaders::CacheDatabase::For(_location.folder);
    // Without a database record these stay at their defaults, so the request carries nothing from
    // an earlier answer.
    loaders::Validators validators;
    if (auto record = database.Find(_indexKey)) {
        validators = record->validators;
    }
    std::vector<std::string> bases;
    try {
        // A refused pair is asked of the next mirror; unsigned, the one server as before.
        if (!_keys.empty() && _location.mirrors) {
            bases = loaders::MirrorHealth::Instance().Order(_location.mirrors());
        }
        if (bases.empty()) {
            bases.push_back(_location.baseUrl());
        }
    } catch (...) {
        Log::Exception(std::current_exception());
        co_return Outcome::Failed;
    }
    Outcome outcome = Outcome::Failed;
    // Only a refusal moves on to the next server; any other outcome ends the loop. With three
    // servers, a refusal from the first and Unchanged from the second give Unchanged, and the
    // third is not asked. A single server is also the last one, so its refusal is logged as an
    // error at once.
    for (size_t i = 0; i < bases.size(); ++i) {
        auto run = RevalidateFrom(bases[i], validators, i + 1 == bases.size());
        outcome = co_await run;
        if (!self) {
            co_return Outcome::Cancelled;
        }
        if (outcome != Outcome::Refused) {
            break;
        }
    }
    co_return outcome;
}

// The parameters are taken by value so that the coroutine's frame owns them across its waits.
Task<CatalogueRefresh::Outcome> CatalogueRefresh::RevalidateFrom(std::string base,
                                                                 loaders::Validators validators,
                                                                 bool isLastServer) {
    auto self = _lifetime.Weak(this);
    const std::filesystem::path folder = _location.folder;
    const std::filesystem::path cached = CachedIndexPath();
    const std::filesystem::path fresh = SignedIndexPair::FreshPathOf(cached);
    const std::filesystem::path freshSignature =
        SignedIndexPair::FreshPathOf(SignedIndexPair::SignaturePathOf(cached));
    loaders::LoadResult result;
    // Kept for later and not handled inside the catch block, so that the test of self comes before
    // anything else.
    std::exception_ptr failure;
    try {
        auto load = _loader.Load(base + "/" + _indexKey, fresh, validators);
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
            Log::Info("The catalogue index is unchanged (304)");
            loaders::CacheDatabase::For(folder).MarkRevalidated(_indexKey);
            _isOffline = false;
            co_return Outcome::Unchanged;
        case TransferOutcome::Aborted:
            co_return Outcome::Cancelled;
        case TransferOutcome::Cut:
            // Only the change from online to offline logs and raises the event: two cut transfers
            // in a row raise it once. A 304 or a completed index download clears the flag, and the
            // next cut raises it again.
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
    if (!_keys.empty()) {
        // The new body's signature, from the same server; none there (404) is refused below.
        loaders::LoadResult signatureResult;
        try {
            std::error_code ignored;
            // Removed first, so a signature left by an earlier attempt cannot be paired with this
            // body when the server has none. The empty validators below ask for the whole
            // signature file.
            std::filesystem::remove(freshSignature, ignored);
            auto load = _loader.Load(base + "/" + SignedIndexPair::SignatureKeyOf(_indexKey),
                                     freshSignature, loaders::Validators{});
            signatureResult = co_await load;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return Outcome::Cancelled;
        }
        // A 404 passes on to the worker's check, whose refusal lets the next mirror be tried.
        // Other failures end here, and the downloaded index is dropped because it has no signature
        // to be checked with.
        if (failure || (signatureResult.Outcome != TransferOutcome::Completed &&
                        signatureResult.ResponseCode != 404)) {
            SignedIndexPair::DropFresh(cached);
            if (failure) {
                Log::Exception(failure);
            } else if (signatureResult.Outcome == TransferOutcome::Aborted) {
                co_return Outcome::Cancelled;
            } else {
                Log::Error("The catalogue index's signature could not be fetched: " +
                           signatureResult.LogText());
            }
            co_return Outcome::Failed;
        }
    }
    // The loader is idle while the worker runs, so this flag keeps IsRevalidating true. Without it
    // a second revalidation could write to the same fresh files during the check.
    _isChecking = true;
    Checked checked;
    try {
        // Captures copies, since the job may outlive this object.
        auto job = [fresh, cached, folder, keys = _keys] {
            return CheckAndReplace(fresh, cached, folder, keys);
        };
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
        SignedIndexPair::DropFresh(cached);
        // Signature errors alone count as refusals. Anything else, such as an index that does not
        // parse, becomes Broken, and no further mirror is asked.
        if (const std::optional<std::string> refusal = RefusalOf(failure)) {
            // A forged, damaged or older pair: the cached one stays, and the next start asks
            // again with the old validators.
            if (isLastServer) {
                Log::Error("The new catalogue index from " + base + " was refused: " + *refusal);
                engine::core::Analytics::ReportUnhandledException(failure);
            } else {
                Log::Info("Asking the next mirror for the catalogue index: " + base + " gave " +
                          *refusal);
            }
            co_return Outcome::Refused;
        }
        // The server's new copy is broken; the one in use stays, and the next start asks again.
        Log::Exception(failure);
        engine::core::Analytics::ReportUnhandledException(failure);
        co_return Outcome::Broken;
    }
    loaders::CacheDatabase& after = loaders::CacheDatabase::For(folder);
    if (!checked.entries) {
        // The files already match, so only the validators need saving; the next request can then
        // be answered with a 304.
        after.Store(_indexKey, result.ResponseValidators);
        co_return Outcome::Unchanged;
    }
    after.AdvanceIndexGeneration();
    after.Store(_indexKey, result.ResponseValidators);
    after.Forget(checked.removedKeys);
    Log::Info("A new catalogue index is in place: " + std::to_string(checked.entries->size()) +
              " items, " + std::to_string(checked.removedKeys.size()) + " files left the cache");
    // Set before the event is raised, so that a handler finds the entries through PendingEntries.
    // An earlier index that was never applied is replaced.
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
    // Moved before the wait: IsUpdatePending turns false at once, and an index that arrives during
    // the fill stays in _pending for the next call.
    _applied = std::move(_pending);
    _pending.reset();
    auto fill = AddonPageDataStorage::Instance().SetKeysAsync(_applied);
    co_await fill;
    earlier.reset();
}

}  // namespace catalogue
