#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_keys.h"
#include "engine/core/task.h"

namespace engine::core {
class Random;
}

namespace catalogue {

// The app's one store of catalogue items, in display order; empty until the index has loaded.
// Frame thread only; SetKeysAsync builds the records on a worker and hands them over whole.
class AddonPageDataStorage {
public:
    static AddonPageDataStorage& Instance();

    AddonPageDataStorage(const AddonPageDataStorage&) = delete;
    AddonPageDataStorage& operator=(const AddonPageDataStorage&) = delete;

    const std::vector<std::unique_ptr<catalogue::AddonPageData>>& AddonPageData() const {
        return _addonPageData;
    }
    size_t Count() const { return _addonPageData.size(); }
    // std::out_of_range outside the items.
    catalogue::AddonPageData& At(size_t index) const;

    // One new record per key, in key order, each drawing InterAd or RewardAd with equal odds
    // from one new generator (time-seeded through engine::core::Random). The earlier records
    // are dropped without cancelling their loaders. One entry never stops the rest: a key the
    // entry leaves out gets a loader that fails (one log entry names the entry and the keys).
    void SetKeys(const std::vector<AddonPageDataKeys>& keys);
    // The same with records whose files are packaged with the app.
    void SetKeysFromStreamingAssets(const std::vector<AddonPageDataKeys>& keys);

    // SetKeys (or SetKeysFromStreamingAssets) with the records built on a worker, so that a
    // catalogue of any size never holds up a frame: the store keeps its earlier records until
    // the task ends on the frame thread with the new ones in place. `keys` must stay unchanged
    // until then. A later call replaces an earlier one still running, which then leaves the
    // store alone.
    engine::core::Task<> SetKeysAsync(const std::vector<AddonPageDataKeys>& keys,
                                      bool isFromStreamingAssets = false);
    // The same with the records sharing the entries of `keys` (not null) rather than copying
    // them; the list is kept as it is (Entries).
    engine::core::Task<> SetKeysAsync(std::shared_ptr<const std::vector<AddonPageDataKeys>> keys,
                                      bool isFromStreamingAssets = false);

    // The entries the records were made from, record i from entry i (its Keys() is entry i
    // itself); null until the first fill.
    const std::shared_ptr<const std::vector<AddonPageDataKeys>>& Entries() const {
        return _entries;
    }

private:
    using Records = std::vector<std::unique_ptr<catalogue::AddonPageData>>;

    AddonPageDataStorage() = default;
    // Any thread: touches nothing but its arguments (and the log).
    using SharedEntries = std::shared_ptr<const std::vector<AddonPageDataKeys>>;
    static Records Fill(const SharedEntries& keys, bool isFromStreamingAssets,
                        engine::core::Random& random);
    void Replace(SharedEntries keys, bool isFromStreamingAssets);
    // From `keys`, or from a copy of `copied` (made on the worker) when that is not null.
    engine::core::Task<> FillAsync(SharedEntries keys, const std::vector<AddonPageDataKeys>* copied,
                                   bool isFromStreamingAssets);

    Records _addonPageData;
    SharedEntries _entries;
    uint64_t _fillGeneration = 0;
};

}  // namespace catalogue
