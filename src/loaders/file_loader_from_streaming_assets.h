#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/object_ref.h"
#include "loaders/i_file_loader.h"
#include "loaders/tessel_web_request_raw_loader.h"

namespace loaders {

// The file loader for a file packaged with the app: it copies the file from the packaged asset
// folder (read through a file:// address) into the cache folder at the same relative path, so
// packaged content is read like downloaded content. Unlike FileLoader, an already loaded file is
// answered without any event, and every I/O failure counts as DiskFull.
class FileLoaderFromStreamingAssets : public IFileLoader {
public:
    // The copy goes to cacheFolder / key.
    FileLoaderFromStreamingAssets(std::string fileKeyInStreamingAssets,
                                  std::filesystem::path cacheFolder);
    FileLoaderFromStreamingAssets(const FileLoaderFromStreamingAssets&) = delete;
    FileLoaderFromStreamingAssets& operator=(const FileLoaderFromStreamingAssets&) = delete;

    bool IsLoading() const override { return _loader.IsLoading(); }
    bool IsLoaded() const override;
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override {
        return _pathToLoadedFile;
    }
    engine::core::Task<LoadStatus> Load() override;
    void Cancel() override { _loader.Cancel(); }

    // Takes a file already in place (fetched by an earlier loader of the key, in this run or an
    // earlier one) as loaded, as a load would: files are only ever put in place whole. Raises
    // nothing; a refused key makes no file call.
    void AdoptCachedFile();

    const std::string& FileKey() const { return _fileKeyInStreamingAssets; }
    // The file:// address of the packaged file; throws UnsafeKeyError for an unsafe key.
    std::string SourceUrl() const;
    // Its copy below the cache folder; throws UnsafeKeyError for an unsafe key.
    std::filesystem::path TargetPath() const;

    // The status of a copy that failed with an exception (first match wins):
    //   platform::storage::IOError            an error report whose condition is the stack trace,
    //                                         DiskFull
    //   platform::storage::AccessDeniedError  NoAccess, silently
    //   anything else (an unsafe key too)     exception entry and an error report with the
    //                                         condition "<source> <target>", UnknownError
    static LoadStatus StatusOfException(std::exception_ptr error, const std::string& source,
                                        const std::string& target);

private:
    std::string _fileKeyInStreamingAssets;
    std::filesystem::path _cacheFolder;
    TesselWebRequestRawLoader _loader;
    std::optional<std::filesystem::path> _pathToLoadedFile;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace loaders
