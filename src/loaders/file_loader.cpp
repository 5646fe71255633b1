#include "loaders/file_loader.h"

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "loaders/cache_database.h"
#include "loaders/key_path.h"
#include "loaders/not_found_keys.h"
#include "loaders/transfer_status.h"
#include "platform/storage/access_denied_error.h"
#include "platform/storage/file_system.h"
#include "platform/storage/io_error.h"

namespace loaders {

using engine::core::Analytics;
using engine::core::Log;
using engine::core::Task;

FileLoader::FileLoader(std::string fileKeyInBucket, ContentLocation location)
    : _fileKeyInBucket(std::move(fileKeyInBucket)), _location(std::move(location)) {
    _loader.OnProgressUpdate.Subscribe(
        [this](int32_t percent) { OnProgressUpdate.Raise(percent); });
}

void FileLoader::AdoptCachedFile() {
    if (_pathToLoadedFile || !KeyPath::IsSafe(_fileKeyInBucket)) {
        return;
    }
    std::filesystem::path path = LocalPath();
    if (platform::storage::FileSystem::Instance().Exists(path)) {
        _pathToLoadedFile = std::move(path);
    }
}

bool FileLoader::IsLoaded() const {
    return _pathToLoadedFile &&
           platform::storage::FileSystem::Instance().Exists(*_pathToLoadedFile);
}

bool FileLoader::IsWorthRetrying() const {
    return !NotFoundKeys::IsGivenUp(_fileKeyInBucket);
}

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
    if (IsLoading()) {
        co_return LoadStatus::InProgress;
    }
    OnLoadingStart.Raise();
    auto self = _lifetime.Weak(this);
    std::optional<std::filesystem::path> localPath;
    LoadStatus outcome = LoadStatus::UnknownError;
    try {
        localPath = LocalPath();
    } catch (...) {
        outcome = StatusOfException(std::current_exception());
    }
    if (localPath) {
        if (IsLoaded()) {
            outcome = LoadStatus::Success;
        } else if (NotFoundKeys::IsGivenUp(_fileKeyInBucket)) {
            outcome = LoadStatus::ConnectionError;
        } else {
            auto load = LoadWithTryCatch(*localPath);
            LoadStatus loaded = co_await load;
            outcome = loaded;
            if (!self) {
                co_return LoadStatus::Cancel;
            }
        }
    }
    if (outcome == LoadStatus::Success) {
        _pathToLoadedFile = localPath;
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(outcome);
    co_return outcome;
}

Task<LoadStatus> FileLoader::LoadWithTryCatch(std::filesystem::path pathToFile) {
    std::exception_ptr failure;
    try {
        std::string url = DownloadUrl();
        auto transfer = _loader.Load(std::move(url), std::move(pathToFile));
        LoadResult result = co_await transfer;
        if (result.ResponseCode == 404) {
            NotFoundKeys::Record(_fileKeyInBucket);
        }
        const LoadStatus status = TransferStatus::Of(result);
        const Validators& validators = result.ResponseValidators;
        if (status == LoadStatus::Success &&
            (validators.IsConditional() || validators.contentLength)) {
            // What the next conditional request sends back.
            CacheDatabase::For(_location.folder).Store(_fileKeyInBucket, validators);
        }
        co_return status;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return StatusOfException(failure);
}

LoadStatus FileLoader::StatusOfException(std::exception_ptr error) {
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
