#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/index_public_key.h"
#include "engine/core/object_ref.h"
#include "loaders/content_location.h"
#include "loaders/i_file_loader.h"
#include "loaders/tessel_web_request_raw_loader.h"

namespace catalogue {

// The catalogue index's file loader when keys are configured: the index is taken only with a
// signature by one of them, and never older than the cached one.
//   cached pair        the index and "<index>.minisig", on a worker: a pair recorded as checked
//                      just as it is now needs only its signature's comment checked with the
//                      keys (SignedIndexPair::IsRecordedChecked); any other is checked whole
//                      (a hash of tens of megabytes: most of a parse) and recorded. A pair that
//                      passes is the loaded file, without a request
//   else               "<index>.new" and "<index>.minisig.new" are fetched from one server,
//                      checked on a worker (signature, then the generation against the cached
//                      signature's), and only then renamed into place, index first
//   refused            a missing, malformed or bad signature, an unknown key, no generation or
//                      a rollback: the fetched files go, the next mirror is asked; when none
//                      gives a good pair, one error entry and one report, and the load ends with
//                      DamagedData (the cache keeps what it had)
//   transfer failure   the next mirror on no answer or a 5xx; then the status of the last
//                      answer, as a file loader's
// A cached pair that fails its check (a stop between the two renames, or a damaged file) loses
// its index and is fetched again; its signature stays until then, so its generation still
// bars an older index.
class SignedIndexLoader : public loaders::IFileLoader {
public:
    SignedIndexLoader(std::string indexKey, loaders::ContentLocation location,
                      std::vector<IndexPublicKey> keys);
    SignedIndexLoader(const SignedIndexLoader&) = delete;
    SignedIndexLoader& operator=(const SignedIndexLoader&) = delete;

    bool IsLoading() const override { return _isLoading; }
    bool IsLoaded() const override;
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override {
        return _pathToLoadedFile;
    }
    engine::core::Task<loaders::LoadStatus> Load() override;
    void Cancel() override;

    // BucketData::PublicKeys, except that no settings file at all configures no key (a build
    // without packaged settings, given its server on the command line). Throws like it for a
    // settings file that is there but cannot be read: then no index is taken.
    static std::vector<IndexPublicKey> ConfiguredKeys();

    // The signed generation of the loaded pair; none before a success.
    const std::optional<std::uint64_t>& Generation() const { return _generation; }
    std::filesystem::path LocalPath() const;

private:
    // One server's pair: Success, a transfer's status, or DamagedData with the refusal (an
    // IndexSignatureError) in `refusal`.
    engine::core::Task<loaders::LoadStatus> FetchFrom(std::string base,
                                                      std::optional<std::uint64_t> cached,
                                                      std::exception_ptr* refusal);
    engine::core::Task<loaders::LoadStatus> LoadRunning();

    std::string _indexKey;
    loaders::ContentLocation _location;
    std::vector<IndexPublicKey> _keys;
    loaders::TesselWebRequestRawLoader _loader;
    std::optional<std::filesystem::path> _pathToLoadedFile;
    std::optional<std::uint64_t> _generation;
    bool _isLoading = false;
    bool _isCancelled = false;
    bool _isFetchingIndex = false;
    bool _isMirrored = false;          // more than one server: their health is kept
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace catalogue
