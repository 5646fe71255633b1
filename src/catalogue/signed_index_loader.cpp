/*
 * Gets a signed catalogue index, from the cache if its pair passes and otherwise from the servers
 * in turn. Load guards against a second run and raises the events, LoadRunning checks the cache
 * and walks the servers, and FetchFrom downloads, checks and installs one server's pair. File
 * checks run on a worker, while the loader's own state is touched only outside those jobs. Since
 * the loader may be destroyed during any co_await, each coroutine holds a weak handle and tests it
 * before using a member again.
 */
#include "catalogue/signed_index_loader.h"

#include <exception>
#include <utility>

#include "catalogue/bucket_data.h"
#include "catalogue/index_signature_error.h"
#include "catalogue/signed_index_pair.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/cache_database.h"
#include "loaders/file_loader.h"
#include "loaders/key_path.h"
#include "loaders/mirror_health.h"
#include "loaders/transfer_status.h"
#include "platform/storage/file_system.h"

namespace catalogue {

using engine::core::Log;
using engine::core::Task;
using loaders::LoadStatus;
using platform::storage::FileSystem;
using platform::web::TransferOutcome;

namespace {

// What the worker found in the cache before any request.
struct CachedPair {
    std::optional<std::uint64_t> checkedGeneration;  // the pair passed: take it
    std::optional<std::uint64_t> floor;              // else no fetched index may be older
    std::string refusal;                             // why a cached pair did not pass
};

// Gives either a checked generation or, failing that, a floor for the fetch. Only a signature
// refusal is handled here; any other exception goes to LoadRunning, which ends the load with its
// status.
CachedPair CheckCachedPair(const std::filesystem::path& index,
                           const std::vector<IndexPublicKey>& keys) {
    CachedPair cached;
    auto& files = FileSystem::Instance();
    const std::filesystem::path signature = SignedIndexPair::SignaturePathOf(index);
    if (files.Exists(index) && files.Exists(signature)) {
        if (SignedIndexPair::IsRecordedChecked(index)) {
            // A record alone is not enough: if the signature gives no generation under the present
            // keys, the full check below decides.
            cached.checkedGeneration = SignedIndexPair::TrustedGeneration(signature, keys);
            if (cached.checkedGeneration) {
                return cached;
            }
        }
        try {
            // No floor is passed, because this pair is itself what the cache holds.
            cached.checkedGeneration = SignedIndexPair::Check(index, signature, keys, std::nullopt);
            SignedIndexPair::RecordChecked(index);
            return cached;
        } catch (const IndexSignatureError& error) {
            cached.refusal = error.what();
            files.Delete(index);
        }
    }
    // Reads only the signature, so it works even when the index is missing or was deleted just
    // above.
    cached.floor = SignedIndexPair::TrustedGeneration(signature, keys);
    return cached;
}

// An exception_ptr can be told apart only by rethrowing it; it must not be null.
bool IsRefusal(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const IndexSignatureError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// "rollback: the catalogue index is generation 3, older than …".
std::string DescribedRefusal(std::exception_ptr refusal) {
    try {
        std::rethrow_exception(refusal);
    } catch (const IndexSignatureError& error) {
        return std::string(IndexSignatureFaultName(error.Fault())) + ": " + error.what();
    } catch (const std::exception& error) {
        return error.what();
    }
}

// A 503 counts against the server, a 404 does not: that is an answer about the file.
bool IsServerFault(const loaders::LoadResult& result) {
    return result.Outcome == TransferOutcome::Cut ||
           (result.Outcome == TransferOutcome::HttpStatus && result.ResponseCode >= 500);
}

}  // namespace

SignedIndexLoader::SignedIndexLoader(std::string indexKey, loaders::ContentLocation location,
                                     std::vector<IndexPublicKey> keys)
    : _indexKey(std::move(indexKey)), _location(std::move(location)), _keys(std::move(keys)) {
    // One _loader carries both transfers, so the flag lets through the index's progress and keeps
    // the signature's from being shown as a second run.
    _loader.OnProgressUpdate.Subscribe([this](int32_t percent) {
        if (_isFetchingIndex) {
            OnProgressUpdate.Raise(percent);
        }
    });
}

std::vector<IndexPublicKey> SignedIndexLoader::ConfiguredKeys() {
    try {
        return BucketData::PublicKeys();
    } catch (const std::exception&) {
        if (!FileSystem::Instance().Exists(BucketData::SettingsFile())) {
            return {};
        }
        throw;
    }
}

std::filesystem::path SignedIndexLoader::LocalPath() const {
    return loaders::KeyPath::Resolve(_location.folder, _indexKey);
}

// Asks the disk each time, so a file deleted after the load no longer counts as loaded.
bool SignedIndexLoader::IsLoaded() const {
    return _pathToLoadedFile && FileSystem::Instance().Exists(*_pathToLoadedFile);
}

// Only requests the stop; the status arrives when the running coroutine resumes. The flag is
// needed besides _loader.Cancel because no transfer is running while the cached pair is being
// checked.
void SignedIndexLoader::Cancel() {
    if (_isLoading) {
        _isCancelled = true;
        _loader.Cancel();
    }
}

Task<LoadStatus> SignedIndexLoader::Load() {
    if (_isLoading) {
        co_return LoadStatus::InProgress;
    }
    _isLoading = true;
    _isCancelled = false;
    OnLoadingStart.Raise();
    auto self = _lifetime.Weak(this);
    auto run = LoadRunning();
    const LoadStatus status = co_await run;
    // After this test fails no member may be touched, so no event is raised either.
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    // Cleared before the events, so that a handler which calls Load again is not turned away with
    // InProgress.
    _isLoading = false;
    if (status == LoadStatus::Success) {
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(status);
    co_return status;
}

Task<LoadStatus> SignedIndexLoader::LoadRunning() {
    auto self = _lifetime.Weak(this);
    std::filesystem::path index;
    CachedPair cached;
    std::exception_ptr failure;
    try {
        index = LocalPath();
        // The job copies the path and the keys instead of capturing `this`, since the worker may
        // still be running when the loader is gone.
        auto job = [index, keys = _keys] { return CheckCachedPair(index, keys); };
        auto check = engine::core::RunOnWorker(std::move(job));
        cached = co_await check;
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the look at `failure`, so a cancelled load reports Cancel even if the check
    // also threw.
    if (!self || _isCancelled) {
        co_return LoadStatus::Cancel;
    }
    if (failure) {
        co_return loaders::FileLoader::StatusOfException(failure);
    }
    if (cached.checkedGeneration) {
        _generation = cached.checkedGeneration;
        _pathToLoadedFile = index;
        co_return LoadStatus::Success;
    }
    if (!cached.refusal.empty()) {
        Log::Info("The cached catalogue index does not pass its signature check (" +
                  cached.refusal + "); fetching it again");
    }

    std::vector<std::string> bases;
    try {
        if (_location.mirrors) {
            bases = loaders::MirrorHealth::Instance().Order(_location.mirrors());
        }
        // Without mirrors the base address is the only candidate. The list is never empty after
        // this, so the loop below asks at least one server.
        if (bases.empty()) {
            bases.push_back(_location.baseUrl());
        }
    } catch (...) {
        // The server's address setting cannot be read.
        failure = std::current_exception();
    }
    if (failure) {
        co_return loaders::FileLoader::StatusOfException(failure);
    }
    _isMirrored = bases.size() > 1;
    LoadStatus status = LoadStatus::UnknownError;
    std::exception_ptr refusal;
    std::string refusedBy;
    for (size_t i = 0; i < bases.size(); ++i) {
        // Cleared for each server, so after the loop it describes the last one asked. If the first
        // mirror is refused and the second answers 404, the load ends with the second's status and
        // the refusal appears only in the message about asking the next mirror.
        refusal = nullptr;
        auto fetch = FetchFrom(bases[i], cached.floor, &refusal);
        status = co_await fetch;
        if (!self) {
            co_return LoadStatus::Cancel;
        }
        if (status == LoadStatus::Success || status == LoadStatus::Cancel) {
            break;
        }
        refusedBy = bases[i];
        // Another mirror may hold the genuine pair; a 404 or a full disk is the same there.
        const bool isWorthAnother =
            refusal || status == LoadStatus::InternalError || status == LoadStatus::ConnectionError;
        if (!isWorthAnother || i + 1 == bases.size()) {
            break;
        }
        Log::Info("Asking the next mirror for the catalogue index: " + bases[i] + " gave " +
                  (refusal ? DescribedRefusal(refusal) : std::string(loaders::ToString(status))));
    }
    if (refusal) {
        // A forged, damaged or old catalogue: what the cache holds stays untouched.
        Log::Error("The catalogue index from " + refusedBy +
                   " was refused: " + DescribedRefusal(refusal));
        engine::core::Analytics::ReportUnhandledException(refusal);
    }
    co_return status;
}

// `base` is taken by value so that the coroutine's frame owns it across suspensions. `cached` is
// the lowest generation to accept, if there is one. `refusal` points into the caller's frame and
// is written only when the pair itself is refused.
Task<LoadStatus> SignedIndexLoader::FetchFrom(std::string base, std::optional<std::uint64_t> cached,
                                              std::exception_ptr* refusal) {
    auto self = _lifetime.Weak(this);
    const std::filesystem::path index = LocalPath();
    const std::filesystem::path signature = SignedIndexPair::SignaturePathOf(index);
    const std::filesystem::path freshIndex = SignedIndexPair::FreshPathOf(index);
    const std::filesystem::path freshSignature = SignedIndexPair::FreshPathOf(signature);
    loaders::LoadResult indexResult;
    loaders::LoadResult signatureResult;
    std::exception_ptr failure;
    try {
        // A file that a stop left is never taken for this server's answer.
        SignedIndexPair::DropFresh(index);
        // Empty validators: always a request, and a 200 replaces the target in one step.
        _isFetchingIndex = true;
        auto transfer = _loader.Load(base + "/" + _indexKey, freshIndex, loaders::Validators{}, {});
        indexResult = co_await transfer;
        if (self) {
            _isFetchingIndex = false;
        }
        // The signature is requested only once the index has arrived in full, so a failed index
        // costs one request.
        if (self && !_isCancelled && indexResult.Outcome == TransferOutcome::Completed) {
            auto signatureTransfer =
                _loader.Load(base + "/" + SignedIndexPair::SignatureKeyOf(_indexKey),
                             freshSignature, loaders::Validators{}, {});
            signatureResult = co_await signatureTransfer;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    // Repeated for the case where the transfer threw and the reset inside the try was skipped.
    _isFetchingIndex = false;
    if (failure) {
        SignedIndexPair::DropFresh(index);
        co_return loaders::FileLoader::StatusOfException(failure);
    }
    if (_isCancelled) {
        SignedIndexPair::DropFresh(index);
        co_return LoadStatus::Cancel;
    }
    // Shared ending for either transfer. If the index arrives but its signature gives a 503, the
    // mirror is marked as failed and the fresh index is dropped too, so no half pair stays behind.
    auto failed = [&](const loaders::LoadResult& result) {
        if (IsServerFault(result) && _isMirrored) {
            loaders::MirrorHealth::Instance().Failed(base);
        }
        SignedIndexPair::DropFresh(index);
        return loaders::TransferStatus::Of(result);
    };
    if (indexResult.Outcome != TransferOutcome::Completed) {
        co_return failed(indexResult);
    }
    // A 404 for the signature is an index without one: the check below refuses it.
    if (signatureResult.Outcome != TransferOutcome::Completed &&
        signatureResult.ResponseCode != 404) {
        co_return failed(signatureResult);
    }
    // Health is about answering, not about content: a server whose pair is refused below still
    // counts as having answered.
    if (_isMirrored) {
        loaders::MirrorHealth::Instance().Answered(base);
    }
    std::uint64_t generation = 0;
    try {
        // Check throws on a refusal, so PutInPlace runs only for a pair that passed; with a floor
        // of 5, a signed generation 3 never reaches it. Both steps share one job, so the pair is
        // installed even if the loader is destroyed meanwhile.
        auto job = [freshIndex, freshSignature, index, keys = _keys, cached] {
            const std::uint64_t signedGeneration =
                SignedIndexPair::Check(freshIndex, freshSignature, keys, cached);
            SignedIndexPair::PutInPlace(freshIndex, freshSignature, index);
            return signedGeneration;
        };
        auto check = engine::core::RunOnWorker(std::move(job));
        generation = co_await check;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    if (failure) {
        SignedIndexPair::DropFresh(index);
        // A refusal is handed back so that LoadRunning can try another mirror and describe the
        // fault. Other failures, such as a file error, keep their own status.
        if (IsRefusal(failure)) {
            *refusal = failure;
            co_return LoadStatus::DamagedData;
        }
        co_return loaders::FileLoader::StatusOfException(failure);
    }
    // Stored only now that the index is in place; stored earlier, they could describe a file that
    // was then refused.
    const loaders::Validators& validators = indexResult.ResponseValidators;
    if (validators.IsConditional() || validators.contentLength) {
        // What the revalidation sends back.
        loaders::CacheDatabase::For(_location.folder).Store(_indexKey, validators);
    }
    // Set only on success, so a failed load leaves the generation and the path from the previous
    // one.
    _generation = generation;
    _pathToLoadedFile = index;
    co_return LoadStatus::Success;
}

}  // namespace catalogue
