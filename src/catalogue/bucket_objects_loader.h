#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/addon_page_data_keys.h"
#include "engine/core/object_ref.h"
#include "loaders/i_file_loader.h"

namespace catalogue {

// Loads the catalogue index: fetches the index file through its file loader, parses and shuffles
// it on a worker, and keeps the entries. Events, all on the frame thread:
//   fetch fails         OnLoadingStart, OnLoadEnd(status of the file loader)
//   file loader busy    OnLoadingStart, OnLoadEnd(InProgress)
//   index read          OnLoadingStart, OnSuccessLoadEnd, OnLoadEnd(Success)
//   index damaged       OnLoadingStart, OnLoadEnd(DamagedData): not valid JSON, not a list of
//                       entries, not UTF-8
//   index unreadable    OnLoadingStart, OnLoadEnd(UnknownError): any other failure to read it
//   Both after one exception entry and one unhandled-exception report; the cached index file is
//   deleted, so the next Load() fetches a fresh copy instead of the same broken one.
// The file loader's progress is passed on unchanged.
class BucketObjectsLoader : public loaders::ILoader {
public:
    explicit BucketObjectsLoader(std::unique_ptr<loaders::IFileLoader> objectsListLoader);
    BucketObjectsLoader(const BucketObjectsLoader&) = delete;
    BucketObjectsLoader& operator=(const BucketObjectsLoader&) = delete;

    bool IsLoading() const override { return _objectsListLoader->IsLoading(); }
    bool IsLoaded() const override { return _bucketObjects != nullptr; }
    engine::core::Task<loaders::LoadStatus> Load() override;
    void Cancel() override { _objectsListLoader->Cancel(); }

    // The parsed and shuffled index; null until the first success, replaced by every later one.
    // Shared, so that the store's records point into it instead of copying it.
    const std::shared_ptr<const std::vector<AddonPageDataKeys>>& BucketObjects() const {
        return _bucketObjects;
    }
    loaders::IFileLoader& ObjectsListLoader() { return *_objectsListLoader; }

    // What Load does on its worker with the fetched file: read it (UTF-8, or UTF-16/32 by its
    // byte-order mark), check it, parse it and shuffle the entries. Throws what the read, the
    // text check or the parse throws.
    static std::vector<AddonPageDataKeys> ReadIndex(const std::filesystem::path& path);

private:
    engine::core::Task<loaders::LoadStatus> FailBrokenIndex(std::exception_ptr failure);

    std::unique_ptr<loaders::IFileLoader> _objectsListLoader;
    std::shared_ptr<const std::vector<AddonPageDataKeys>> _bucketObjects;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace catalogue
