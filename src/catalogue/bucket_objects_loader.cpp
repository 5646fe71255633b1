#include "catalogue/bucket_objects_loader.h"

#include "catalogue/index_parse_error.h"
#include "catalogue/index_parser.h"
#include "catalogue/list_shuffle.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/file_extensions.h"
#include "platform/storage/file_system.h"
#include "platform/storage/text_decode_error.h"

namespace catalogue {

using engine::core::Task;
using loaders::LoadStatus;

namespace {

std::vector<AddonPageDataKeys> ReadIndex(const std::filesystem::path& path) {
    std::string text = platform::storage::FileSystem::Instance().ReadAllText(path);
    std::vector<AddonPageDataKeys> entries = IndexParser::Parse(text);
    ListShuffle::Shuffle(entries);
    return entries;
}

// A file that is not an index is the server's damage, to be told apart from our own failures:
// fetching it again will not help until the server's copy is mended.
LoadStatus StatusOfBrokenIndex(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const IndexParseError&) {
        return LoadStatus::DamagedData;
    } catch (const platform::storage::TextDecodeError&) {
        return LoadStatus::DamagedData;
    } catch (...) {
        return LoadStatus::UnknownError;
    }
}

}  // namespace

BucketObjectsLoader::BucketObjectsLoader(std::unique_ptr<loaders::IFileLoader> objectsListLoader)
    : _objectsListLoader(std::move(objectsListLoader)) {
    if (!_objectsListLoader) {
        throw std::invalid_argument("BucketObjectsLoader needs a loader for the index file");
    }
    _objectsListLoader->OnProgressUpdate.Subscribe(
        [this](int32_t percent) { OnProgressUpdate.Raise(percent); });
}

Task<LoadStatus> BucketObjectsLoader::Load() {
    OnLoadingStart.Raise();
    auto self = _lifetime.Weak(this);
    auto fetch = _objectsListLoader->Load();
    LoadStatus status = co_await fetch;
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    if (status == LoadStatus::Success) {
        std::exception_ptr failure;
        try {
            auto job = [path = _objectsListLoader->PathToLoadedFile().value()] {
                return ReadIndex(path);
            };
            auto parse = engine::core::RunOnWorker(std::move(job));
            std::vector<AddonPageDataKeys> entries = co_await parse;
            if (!self) {
                co_return LoadStatus::Cancel;
            }
            _bucketObjects = std::move(entries);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (!self) {
                co_return LoadStatus::Cancel;
            }
            auto broken = FailBrokenIndex(failure);
            LoadStatus brokenStatus = co_await broken;
            co_return brokenStatus;
        }
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(status);
    co_return status;
}

// The index arrived but cannot be read: report it, drop the cached copy so that a restart
// fetches a fresh one, and end like any other failure so the user is offered a restart.
Task<LoadStatus> BucketObjectsLoader::FailBrokenIndex(std::exception_ptr failure) {
    engine::core::Log::Exception(failure);
    engine::core::Analytics::ReportUnhandledException(failure);
    auto self = _lifetime.Weak(this);
    std::filesystem::path cached = _objectsListLoader->PathToLoadedFile().value_or("");
    std::exception_ptr deletionFailure;
    try {
        auto deletion = loaders::FileExtensions::DeleteAsync(cached);
        co_await deletion;
    } catch (...) {
        deletionFailure = std::current_exception();
    }
    if (deletionFailure) {
        engine::core::Log::Exception(deletionFailure);
    }
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    const LoadStatus status = StatusOfBrokenIndex(failure);
    OnLoadEnd.Raise(status);
    co_return status;
}

}  // namespace catalogue
