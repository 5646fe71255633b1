#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/object_ref.h"
#include "loaders/content_location.h"
#include "loaders/i_file_loader.h"
#include "loaders/tessel_web_request_raw_loader.h"
#include "platform/storage/io_error.h"

namespace loaders {

// The file loader for one object of the content server. The key gives both the address
// (location.baseUrl() + "/" + key, no escaping added) and the local path (location.folder / key);
// a key that cannot safely become a path is refused before
// any file call or request. A file already in the cache is taken without a request. Every
// outcome, response codes and exceptions alike, becomes a LoadStatus.
class FileLoader : public IFileLoader {
public:
    FileLoader(std::string fileKeyInBucket, ContentLocation location);
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    bool IsLoading() const override { return _loader.IsLoading(); }
    bool IsLoaded() const override;
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override {
        return _pathToLoadedFile;
    }
    // A key the server has answered 404 for 1 + NotFoundKeys::MaxRetries times this run ends
    // at once with ConnectionError, without a request.
    engine::core::Task<LoadStatus> Load() override;
    void Cancel() override { _loader.Cancel(); }
    bool IsWorthRetrying() const override;

    // Takes a file already in place (fetched by an earlier loader of the key, in this run or an
    // earlier one) as loaded, as a load would: files are only ever put in place whole. Raises
    // nothing; a refused key makes no file call.
    void AdoptCachedFile();

    const std::string& FileKey() const { return _fileKeyInBucket; }
    std::string DownloadUrl() const;
    // Throws UnsafeKeyError for a key that must not become a path.
    std::filesystem::path LocalPath() const;

    // The status of a failure that left the transfer as an exception (first match wins):
    //   OperationCanceledError                  Cancel, silently
    //   platform::storage::IOError              exception entry, then HandleIOException
    //   platform::storage::AccessDeniedError    exception entry, NoAccess
    //   anything else (an unsafe key included)  exception entry and a report, UnknownError
    static LoadStatus StatusOfException(std::exception_ptr error);
    // An I/O failure by its condition, never by its message: storage full gives DiskFull, I/O
    // pending InternalError; any other error gives an exception entry and a report,
    // UnknownError.
    static LoadStatus HandleIOException(const platform::storage::IOError& error);

private:
    engine::core::Task<LoadStatus> LoadWithTryCatch(std::filesystem::path pathToFile);

    std::string _fileKeyInBucket;
    ContentLocation _location;
    TesselWebRequestRawLoader _loader;
    std::optional<std::filesystem::path> _pathToLoadedFile;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace loaders
