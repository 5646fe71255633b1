/*
 * Loads one object into the cache folder and turns every way this can end into a LoadStatus. Load
 * answers from what is already known where it can; otherwise control passes through
 * LoadWithTryCatch to LoadOnce, which prepares the request, walks the mirrors and then settles the
 * stored records by the final answer. AdoptCachedFile belongs before Load: it either sets
 * _pathToLoadedFile, which makes Load finish without a transfer, or sets _revalidateWith, which
 * makes LoadOnce ask conditionally. The loader may be destroyed while a transfer is awaited, so
 * each coroutine tests a weak handle before it touches members again.
 */
#include "loaders/file_loader.h"

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "loaders/cache_database.h"
#include "loaders/cache_limit.h"
#include "loaders/file_sha256.h"
#include "loaders/key_path.h"
#include "loaders/mirror_health.h"
#include "loaders/not_found_keys.h"
#include "loaders/transfer_status.h"
#include "platform/storage/access_denied_error.h"
#include "platform/storage/file_system.h"
#include "platform/storage/io_error.h"

namespace loaders {

using engine::core::Analytics;
using engine::core::Log;
using engine::core::Task;

FileLoader::FileLoader(std::string fileKeyInBucket, ContentLocation location,
                       platform::web::ExpectedBody expected)
    : _fileKeyInBucket(std::move(fileKeyInBucket)),
      _location(std::move(location)),
      _expected(std::move(expected)) {
    // The event belongs to the _loader member, so the captured raw pointer is not kept by anything
    // outside this object.
    _loader.OnProgressUpdate.Subscribe(
        [this](int32_t percent) { OnProgressUpdate.Raise(percent); });
    // Held before the cache is looked at: the limit removes no file that a loader has found.
    _isCounted = KeyPath::IsSafe(_fileKeyInBucket) && CacheLimit::IsCounted(_fileKeyInBucket);
    // For any other key _cacheHold stays null, and the later reports to the limit are skipped
    // through the same flag.
    if (_isCounted) {
        _cacheHold = CacheLimit::For(_location.folder).Hold(_fileKeyInBucket);
    }
}

void FileLoader::AdoptCachedFile() {
    // LocalPath throws for an unsafe key and is called outside the try below, so such a key has to
    // be turned away here.
    if (_pathToLoadedFile || !KeyPath::IsSafe(_fileKeyInBucket)) {
        return;
    }
    std::filesystem::path path = LocalPath();
    try {
        // IsCurrent can be slow and can throw: a file without a record is read whole to be hashed,
        // and the record is then written.
        if (platform::storage::FileSystem::Instance().Exists(path) && IsCurrent(path)) {
            _revalidateWith = DueValidators();
            // A file that is due keeps _pathToLoadedFile empty. IsLoaded then stays false, and the
            // next Load goes on to LoadOnce instead of ending with the cached copy.
            if (!_revalidateWith) {
                _pathToLoadedFile = std::move(path);
            }
            if (_isCounted) {
                CacheLimit::For(_location.folder).Used(_fileKeyInBucket);
            }
        }
    } catch (const std::exception& error) {
        // Not adopted: a load fetches it again.
        Log::Exception(error);
    }
}

// The extension stays in the name, so "a/b.png" gives "a/.b.png.sha256" and does not share a
// record with "a/b.jpg".
std::filesystem::path FileLoader::RecordPath(const std::filesystem::path& path) {
    return path.parent_path() / ("." + path.filename().string() + ".sha256");
}

std::optional<Validators> FileLoader::DueValidators() const {
    if (!_expected.sha256.empty()) {
        return std::nullopt;
    }
    CacheDatabase& database = CacheDatabase::For(_location.folder);
    std::optional<CacheDatabase::Record> record = database.Find(_fileKeyInBucket);
    // A file is due when its record is from before the current index: with IndexGeneration() at 5,
    // a record seen at 4 is due and one seen at 5 is not. Without a record, or with validators
    // that cannot make a request conditional, there is nothing to ask with, and the file is
    // adopted as it stands.
    if (!record || !record->validators.IsConditional() ||
        record->seenInIndex >= database.IndexGeneration()) {
        return std::nullopt;
    }
    return record->validators;
}

std::filesystem::path FileLoader::PartPath(const std::filesystem::path& path) {
    return path.parent_path() / ("." + path.filename().string() + ".part");
}

bool FileLoader::IsCurrent(const std::filesystem::path& path) const {
    if (_expected.sha256.empty()) {
        return true;
    }
    auto& files = platform::storage::FileSystem::Instance();
    const std::filesystem::path record = RecordPath(path);
    std::string recorded;
    // An existing record is believed without hashing the file again, so whatever replaces the file
    // must also renew or remove its record.
    if (files.Exists(record)) {
        recorded = files.ReadAllBytes(record);
    } else {
        recorded = FileSha256(path);
        Record(path, recorded);
    }
    return recorded == _expected.sha256;
}

// Only the hash itself is written, with no line break, because IsCurrent compares the whole record
// with the expected text.
void FileLoader::Record(const std::filesystem::path& path, const std::string& sha256) {
    auto file = platform::storage::FileSystem::Instance().OpenForWrite(RecordPath(path));
    file->Write(sha256.data(), sha256.size());
    file->Close();
}

void FileLoader::DropOutdated(const std::filesystem::path& path) const {
    auto& files = platform::storage::FileSystem::Instance();
    Log::Info("The cached " + _fileKeyInBucket + " is an older version; fetching the current one");
    // The record goes first. If deleting the file then fails, the file is left without a record,
    // and IsCurrent hashes it and still finds it outdated.
    files.Delete(RecordPath(path));
    files.Delete(path);
}

// The disk is asked on each call, so a file removed after it was loaded counts as not loaded and
// the next Load fetches it again.
bool FileLoader::IsLoaded() const {
    return _pathToLoadedFile &&
           platform::storage::FileSystem::Instance().Exists(*_pathToLoadedFile);
}

bool FileLoader::IsWorthRetrying() const {
    return !_isDamaged && !NotFoundKeys::IsGivenUp(_fileKeyInBucket);
}

// Gives the address at the first server only; LoadOnce builds its own addresses from the ordered
// mirrors.
std::string FileLoader::DownloadUrl() const {
    return _location.baseUrl() + "/" + _fileKeyInBucket;
}

std::filesystem::path FileLoader::LocalPath() const {
    return KeyPath::Resolve(_location.folder, _fileKeyInBucket);
}

// 1. busy: InProgress, no event; 2. OnLoadingStart; 3. local path (an unsafe key ends here);
// 4. already loaded: Success without a transfer; 5. else the transfer; 6. Success: path, then
// OnSuccessLoadEnd; 7. OnLoadEnd. With the file in place it all happens inside the call.
Task<LoadStatus> FileLoader::Load() {
    // Tested before any event or flag changes, so a call during a transfer leaves the running
    // load's state alone.
    if (IsLoading()) {
        co_return LoadStatus::InProgress;
    }
    OnLoadingStart.Raise();
    _isDamaged = false;
    auto self = _lifetime.Weak(this);
    std::optional<std::filesystem::path> localPath;
    LoadStatus outcome = LoadStatus::UnknownError;
    try {
        // An unsafe key throws here. The exception becomes the outcome rather than leaving the
        // coroutine, so OnLoadEnd is still raised for it.
        localPath = LocalPath();
    } catch (...) {
        outcome = StatusOfException(std::current_exception());
    }
    if (localPath) {
        if (IsLoaded()) {
            outcome = LoadStatus::Success;
            if (_isCounted) {
                CacheLimit::For(_location.folder).Used(_fileKeyInBucket);
            }
        } else if (NotFoundKeys::IsGivenUp(_fileKeyInBucket)) {
            outcome = LoadStatus::ConnectionError;
        } else {
            auto load = LoadWithTryCatch(*localPath);
            LoadStatus loaded = co_await load;
            outcome = loaded;
            // The loader was destroyed during the transfer: its events and fields are gone, so
            // this returns without raising anything.
            if (!self) {
                co_return LoadStatus::Cancel;
            }
        }
    }
    // Set before the events, so that a handler asking IsWorthRetrying already gets the answer for
    // this load.
    _isDamaged = outcome == LoadStatus::DamagedDownload;
    if (outcome == LoadStatus::Success) {
        _pathToLoadedFile = localPath;
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(outcome);
    co_return outcome;
}

// A damaged body is asked for once more: a connection may mangle one transfer, while a server
// copy that differs from the index fails twice.
Task<LoadStatus> FileLoader::LoadWithTryCatch(std::filesystem::path pathToFile) {
    auto self = _lifetime.Weak(this);
    // The path is copied for the first attempt because the second may need it; the second can take
    // it by move. Whatever the second attempt returns stands, even another DamagedDownload.
    auto first = LoadOnce(pathToFile);
    LoadStatus status = co_await first;
    if (status != LoadStatus::DamagedDownload || !self) {
        co_return status;
    }
    auto second = LoadOnce(std::move(pathToFile));
    co_return co_await second;
}

Task<LoadStatus> FileLoader::LoadOnce(std::filesystem::path pathToFile) {
    std::exception_ptr failure;
    try {
        auto& files = platform::storage::FileSystem::Instance();
        _loadedBody.reset();  // the file may change from here
        // The older version is deleted before the request is made, so if the transfer then fails
        // there is no cached copy to fall back on. This differs from revalidation, which keeps the
        // file until a new body arrives.
        if (_expected.IsKnown() && files.Exists(pathToFile) && !IsCurrent(pathToFile)) {
            DropOutdated(pathToFile);
        }
        std::vector<std::string> bases;
        if (_location.mirrors) {
            bases = MirrorHealth::Instance().Order(_location.mirrors());
        }
        // Covers both a location without mirrors and a mirror list that came back empty. If the
        // address cannot be read, the exception ends in the catch below and becomes this load's
        // status.
        if (bases.empty()) {
            bases.push_back(_location.baseUrl());
        }
        std::optional<Validators> conditional;
        // A 304 brings no body, so the condition is sent only while the file is still there; if it
        // was removed since it was adopted, a plain request goes out.
        if (_revalidateWith && files.Exists(pathToFile)) {
            conditional = _revalidateWith;
        }
        auto self = _lifetime.Weak(this);
        // Copies: the part's record is kept up to date even when the loader goes mid-transfer.
        const std::string key = _fileKeyInBucket;
        const std::filesystem::path folder = _location.folder;
        std::optional<TesselWebRequestRawLoader::Resumable> resumable;
        if (_isResumable) {
            resumable.emplace();
            resumable->part = PartPath(pathToFile);
            // Without a stored record the validators are empty, which marks the part as one that
            // cannot be continued.
            resumable->kept = CacheDatabase::For(folder).FindPart(key).value_or(Validators{});
            resumable->onBodyStarted = [key, folder](const Validators& validators) {
                // Without an If-Range value the body now starting cannot be continued later. An
                // earlier record is dropped, since it would describe a different body than the
                // part now holds.
                if (validators.IfRange().empty()) {
                    CacheDatabase::For(folder).ForgetPart(key);
                } else {
                    CacheDatabase::For(folder).StorePart(key, validators);
                }
            };
        }
        // Written by the worker that puts the body in place, before the result comes back.
        TesselWebRequestRawLoader::Placement placement;
        placement.record = [pathToFile](const std::string& sha256) {
            if (!sha256.empty()) {
                Record(pathToFile, sha256);
            }
        };
        placement.keepBodyUpTo = SmallBodyBytes;
        LoadResult result;
        // Only a server fault moves on to the next base. With three bases, a 503 from the first
        // and a 404 from the second, the loop stops at the second: the third is not asked, and the
        // 404 decides the status.
        for (size_t i = 0; i < bases.size(); ++i) {
            auto transfer = _loader.Load(bases[i] + "/" + key, pathToFile, conditional, _expected,
                                         resumable, placement);
            // Opened while the answer streams in rather than after it: a first open costs
            // milliseconds, and the result's validators are stored in it.
            CacheDatabase::For(folder);
            result = co_await transfer;
            // This block uses only locals and comes before the test of self, so the part's record
            // matches the part on disk even when the loader is gone. Updating resumable->kept lets
            // the next mirror in the loop continue the same part.
            if (resumable) {
                if (result.KeptPartBytes > 0) {
                    CacheDatabase::For(folder).StorePart(key, result.KeptPartValidators);
                    resumable->kept = result.KeptPartValidators;
                } else {
                    CacheDatabase::For(folder).ForgetPart(key);
                    resumable->kept = {};
                }
            }
            if (!self) {
                co_return LoadStatus::Cancel;
            }
            if (result.ResumedFrom > 0) {
                Log::Info("Resumed " + key + " after " + std::to_string(result.ResumedFrom) +
                          " bytes");
            }
            // Every mirror serves the same keys: only a server that did not answer, or answered
            // with its own fault, is a reason to ask the next; a 404 is the same everywhere.
            const bool isServerFault =
                result.Outcome == platform::web::TransferOutcome::Cut ||
                (result.Outcome == platform::web::TransferOutcome::HttpStatus &&
                 result.ResponseCode >= 500);
            if (!isServerFault) {
                // With a single server there is no order to choose, so its health is not tracked.
                if (bases.size() > 1) {
                    MirrorHealth::Instance().Answered(bases[i]);
                }
                break;
            }
            if (bases.size() > 1) {
                MirrorHealth::Instance().Failed(bases[i]);
                if (i + 1 < bases.size()) {
                    Log::Info("Asking the next mirror for " + _fileKeyInBucket + ": " +
                              result.LogText());
                }
            }
        }
        // Load and IsWorthRetrying read this tally through IsGivenUp, which is how repeated 404s
        // end the requests for a key.
        if (result.ResponseCode == 404) {
            NotFoundKeys::Record(_fileKeyInBucket);
        }
        if (conditional) {
            const bool isUnanswered =
                result.Outcome == platform::web::TransferOutcome::Cut ||
                (result.Outcome == platform::web::TransferOutcome::HttpStatus &&
                 result.ResponseCode >= 500);
            if (isUnanswered) {
                // Stale beats nothing: the cached copy is shown, and the next load asks again.
                Log::Info("Keeping the cached " + _fileKeyInBucket +
                          ", not revalidated: " + result.LogText());
                co_return LoadStatus::Success;
            }
            if (result.Outcome == platform::web::TransferOutcome::NotModified) {
                CacheDatabase::For(_location.folder).MarkRevalidated(_fileKeyInBucket);
            }
            // Only a confirmed or replaced file settles the check; after any other answer, a 404
            // for example, _revalidateWith stays set.
            if (result.Outcome == platform::web::TransferOutcome::NotModified ||
                result.Outcome == platform::web::TransferOutcome::Completed) {
                _revalidateWith.reset();
            }
        }
        LoadStatus status = TransferStatus::Of(result);
        const Validators& validators = result.ResponseValidators;
        // Validators are stored only on success, since those of a failed answer would not describe
        // the cached file. A content length alone is enough for a record, but DueValidators still
        // requires IsConditional before it asks with one.
        if (status == LoadStatus::Success &&
            (validators.IsConditional() || validators.contentLength)) {
            // What the next conditional request sends back.
            CacheDatabase::For(_location.folder).Store(_fileKeyInBucket, validators);
        } else if (status == LoadStatus::Success && conditional &&
                   result.Outcome == platform::web::TransferOutcome::Completed) {
            // The server sends no validators any more: the old ones name a replaced body.
            CacheDatabase::For(_location.folder).Forget({_fileKeyInBucket});
        }
        _loadedBody = std::move(result.Body);
        if (status == LoadStatus::Success && _isCounted) {
            // Measured by the worker that put it in place; a file taken as it stood is asked.
            std::optional<uint64_t> bytes = result.PlacedBytes;
            if (!bytes) {
                std::error_code error;
                const std::uintmax_t size = std::filesystem::file_size(pathToFile, error);
                // If the size cannot be read, the file goes unreported to the limit and the load
                // still succeeds.
                if (!error) {
                    bytes = static_cast<uint64_t>(size);
                }
            }
            if (bytes) {
                CacheLimit::For(_location.folder)
                    .Written(_fileKeyInBucket, static_cast<int64_t>(*bytes));
            }
        }
        co_return status;
    } catch (...) {
        failure = std::current_exception();
    }
    // No exception maps to DamagedDownload, so LoadWithTryCatch does not repeat an attempt that
    // ended here.
    co_return StatusOfException(failure);
}

LoadStatus FileLoader::StatusOfException(std::exception_ptr error) {
    // Rethrown so that the catch clauses can sort it by type; the catch-all keeps anything from
    // escaping to the callers, which use the result as a plain status.
    try {
        std::rethrow_exception(error);
    } catch (const engine::core::OperationCanceledError&) {
        return LoadStatus::Cancel;
    } catch (const platform::storage::IOError& ioError) {
        Log::Exception(ioError);
        return HandleIOException(ioError);
    } catch (const platform::storage::AccessDeniedError& accessError) {
        Log::Exception(accessError);
        return LoadStatus::NoAccess;
    } catch (...) {
        Log::Exception(error);
        Analytics::ReportUnhandledException(error);
        return LoadStatus::UnknownError;
    }
}

LoadStatus FileLoader::HandleIOException(const platform::storage::IOError& error) {
    // Full storage and pending I/O return from inside the switch, so they skip the analytics
    // report below; an error without a known condition falls through to it.
    switch (error.Condition()) {
        case platform::storage::IOCondition::StorageFull:
            return LoadStatus::DiskFull;
        case platform::storage::IOCondition::IOPending:
            return LoadStatus::InternalError;
        case platform::storage::IOCondition::None:
            break;
    }
    Log::Exception(error);
    Analytics::ReportUnhandledException(error);
    return LoadStatus::UnknownError;
}

}  // namespace loaders
