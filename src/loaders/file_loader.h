#pragma once

#include <exception>
#include <filesystem>
#include <memory>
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
//
// With an expected body (the index's size and SHA-256 of the item) the download is checked while
// it streams; a damaged one is fetched once more, then ends with DamagedDownload. The hash of
// what was put in place is recorded beside it (RecordPath); a cached file whose recorded hash is
// not the expected one is an older version of the item: it is not taken, and a load fetches the
// current one. A cached file with no record (an earlier version of the app fetched it) is
// hashed once when first adopted, and the record written.
//
// A cached file is asked for again, once, after a new catalogue index is in place: a loader made
// for a file whose stored validators were last confirmed under an older index generation
// (CacheDatabase) does not adopt it, and its load sends a conditional request. A 304 costs no
// body and confirms the file; a 200 replaces it in one step; a server that does not answer, or
// answers with its own fault, leaves the cached file standing (offline use goes on) and the
// check due for the next load. A file whose hash the index gives needs no asking: the hash
// already says whether it is current.
//
// With mirrors in the location, a transfer that got no answer or a 5xx is asked again from the
// next mirror (MirrorHealth orders them); only the last answer becomes the load's status.
//
// A resumable loader (the item's own file; small files simply start over) keeps the part of a cut
// or cancelled transfer beside the target (PartPath) and the validators it came with in the
// cache database, recorded as soon as the body starts, so that a run that ends mid-transfer
// leaves a part the next run continues; its next load asks for the rest (see
// TesselWebRequestRawLoader). A part whose record is missing (a lost database) is not trusted:
// the load starts over.
//
// A key that CacheLimit counts (pictures and texts) is held against the cache limit for as long
// as its loader lives, and each write and use of its file is reported to the limit.
class FileLoader : public IFileLoader {
public:
    FileLoader(std::string fileKeyInBucket, ContentLocation location,
               platform::web::ExpectedBody expected = {});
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
    // False also after a load that ended with DamagedDownload: the server's copy is not the one
    // the index describes, and a restarting loader over this one then gives the failure to its
    // view instead of asking again every half minute. The next Load() asks again.
    bool IsWorthRetrying() const override;
    // Kept from a transfer that put a body of at most SmallBodyBytes in place.
    std::shared_ptr<const std::string> LoadedBody() const override { return _loadedBody; }
    static constexpr uint64_t SmallBodyBytes = 8u << 10;

    // Takes a file already in place (fetched by an earlier loader of the key, in this run or an
    // earlier one) as loaded, as a load would: files are only ever put in place whole. Raises
    // nothing; a refused key makes no file call.
    void AdoptCachedFile();
    // Whether the cached file waits for its conditional request (see above).
    bool IsDueRevalidation() const { return _revalidateWith.has_value(); }

    const std::string& FileKey() const { return _fileKeyInBucket; }
    std::string DownloadUrl() const;
    // Throws UnsafeKeyError for a key that must not become a path.
    std::filesystem::path LocalPath() const;
    // Where the recorded SHA-256 of the file at `path` is kept: a hidden file beside it.
    static std::filesystem::path RecordPath(const std::filesystem::path& path);
    const platform::web::ExpectedBody& Expected() const { return _expected; }
    // Before the first load.
    void SetResumable(bool isResumable) { _isResumable = isResumable; }
    bool IsResumable() const { return _isResumable; }
    // Where the kept part of a cut transfer of the file at `path` waits: a hidden file beside it.
    static std::filesystem::path PartPath(const std::filesystem::path& path);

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
    engine::core::Task<LoadStatus> LoadOnce(std::filesystem::path pathToFile);
    // Whether the file in place is the expected one (always, when no hash is expected); hashes
    // and records a file that has no record yet.
    bool IsCurrent(const std::filesystem::path& path) const;
    static void Record(const std::filesystem::path& path, const std::string& sha256);
    // Removes a cached file of an older version of the item, and its record.
    void DropOutdated(const std::filesystem::path& path) const;
    // The stored validators of a cached file that a new index has made due its conditional
    // request; none when it is not due or cannot be asked conditionally.
    std::optional<Validators> DueValidators() const;

    std::string _fileKeyInBucket;
    ContentLocation _location;
    platform::web::ExpectedBody _expected;
    bool _isResumable = false;
    TesselWebRequestRawLoader _loader;
    std::optional<std::filesystem::path> _pathToLoadedFile;
    std::shared_ptr<const std::string> _loadedBody;
    std::optional<Validators> _revalidateWith;
    bool _isDamaged = false;
    // A picture or text under the cache limit: held (never removed by it) while this loader
    // lives, and reported when written or used.
    bool _isCounted = false;
    std::shared_ptr<void> _cacheHold;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace loaders
