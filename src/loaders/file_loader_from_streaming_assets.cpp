/*
 * Copies one packaged file into the cache folder through the raw web loader and sums up the
 * outcome as a LoadStatus. Load() derives both addresses from the same key, awaits the transfer,
 * and on success remembers the target path. IsLoaded() and AdoptCachedFile() work from that path
 * together with a look at the file system, so a remembered path whose file has gone does not count
 * as loaded.
 */
#include "loaders/file_loader_from_streaming_assets.h"

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "loaders/key_path.h"
#include "loaders/stack_trace.h"
#include "loaders/transfer_status.h"
#include "platform/storage/access_denied_error.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_system.h"
#include "platform/storage/io_error.h"

namespace loaders {

using engine::core::Analytics;
using engine::core::Task;
using platform::storage::AppFolders;

FileLoaderFromStreamingAssets::FileLoaderFromStreamingAssets(std::string fileKeyInStreamingAssets,
                                                             std::filesystem::path cacheFolder)
    : _fileKeyInStreamingAssets(std::move(fileKeyInStreamingAssets)),
      _cacheFolder(std::move(cacheFolder)) {
    // The captured this stays valid because the raw loader is a member and the class cannot be
    // copied.
    _loader.OnProgressUpdate.Subscribe(
        [this](int32_t percent) { OnProgressUpdate.Raise(percent); });
}

void FileLoaderFromStreamingAssets::AdoptCachedFile() {
    // The key is tested first because TargetPath() throws for a refused one. A path that is
    // already set is left alone.
    if (_pathToLoadedFile || !KeyPath::IsSafe(_fileKeyInStreamingAssets)) {
        return;
    }
    std::filesystem::path path = TargetPath();
    if (platform::storage::FileSystem::Instance().Exists(path)) {
        _pathToLoadedFile = std::move(path);
    }
}

bool FileLoaderFromStreamingAssets::IsLoaded() const {
    return _pathToLoadedFile &&
           platform::storage::FileSystem::Instance().Exists(*_pathToLoadedFile);
}

std::string FileLoaderFromStreamingAssets::SourceUrl() const {
    auto& folders = AppFolders::Instance();
    return AppFolders::FileUrl(KeyPath::Resolve(folders.AssetsFolder(), _fileKeyInStreamingAssets));
}

std::filesystem::path FileLoaderFromStreamingAssets::TargetPath() const {
    return KeyPath::Resolve(_cacheFolder, _fileKeyInStreamingAssets);
}

// 1. busy: InProgress; 2. loaded: Success, no event at all; 3. OnLoadingStart; 4-5. copy and map
// the result; 6. Success: path, then OnSuccessLoadEnd; 7. exceptions by the table; 8. OnLoadEnd.
Task<LoadStatus> FileLoaderFromStreamingAssets::Load() {
    if (IsLoading()) {
        co_return LoadStatus::InProgress;
    }
    if (IsLoaded()) {
        co_return LoadStatus::Success;
    }
    OnLoadingStart.Raise();
    // Taken before the await: the object may be destroyed while the copy runs, so no member may be
    // touched afterwards until this handle has been tested.
    auto self = _lifetime.Weak(this);
    std::string source;
    std::string target;
    std::optional<LoadResult> result;
    std::exception_ptr failure;
    try {
        // Both addresses are resolved inside the try, so a refused key ends as a status and an
        // OnLoadEnd instead of an exception out of Load(). Both strings are then still empty when
        // StatusOfException() gets them.
        source = SourceUrl();
        target = TargetPath().string();
        auto copy = _loader.Load(source, target);
        LoadResult copied = co_await copy;
        result = std::move(copied);
    } catch (...) {
        // Kept instead of handled here, so that the test of self comes first and a destroyed
        // loader reports nothing.
        failure = std::current_exception();
    }
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    // Without a failure the result has been set, so it can be dereferenced.
    LoadStatus status =
        failure ? StatusOfException(failure, source, target) : TransferStatus::Of(*result);
    if (status == LoadStatus::Success) {
        // Set before the events, so that their handlers can already read the path.
        _pathToLoadedFile = std::filesystem::path(target);
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(status);
    co_return status;
}

LoadStatus FileLoaderFromStreamingAssets::StatusOfException(std::exception_ptr error,
                                                            const std::string& source,
                                                            const std::string& target) {
    // An exception_ptr cannot be examined directly, so it is rethrown for the catch clauses to
    // sort by type. It must not be null; Load() calls this only with a failure in hand.
    try {
        std::rethrow_exception(error);
    } catch (const platform::storage::IOError&) {
        std::string trace = StackTrace::Describe(error);
        Analytics::ReportError(trace, trace);
        return LoadStatus::DiskFull;
    } catch (const platform::storage::AccessDeniedError&) {
        return LoadStatus::NoAccess;
    } catch (...) {
        engine::core::Log::Exception(error);
        Analytics::ReportError(source + " " + target, StackTrace::Describe(error));
        return LoadStatus::UnknownError;
    }
}

}  // namespace loaders
