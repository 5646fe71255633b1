#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_keys.h"

namespace catalogue {

// The app's one store of catalogue items, in display order; empty until the index has loaded.
// Frame thread only.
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

private:
    using RecordFactory = std::function<std::unique_ptr<catalogue::AddonPageData>(
        const AddonPageDataKeys&, catalogue::RewardAdType)>;

    AddonPageDataStorage() = default;
    void Fill(const std::vector<AddonPageDataKeys>& keys, const RecordFactory& make);

    std::vector<std::unique_ptr<catalogue::AddonPageData>> _addonPageData;
};

}  // namespace catalogue
