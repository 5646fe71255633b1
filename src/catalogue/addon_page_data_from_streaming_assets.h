#pragma once

#include <memory>

#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_keys.h"

namespace catalogue {

// An item whose files are packaged with the app: copied from the packaged asset folder, every
// loader but the downloadable file's restarting after errors.
class AddonPageDataFromStreamingAssets : public AddonPageData {
public:
    AddonPageDataFromStreamingAssets(const AddonPageDataKeys& links,
                                     catalogue::RewardAdType rewardAdType);
    AddonPageDataFromStreamingAssets(std::shared_ptr<const AddonPageDataKeys> links,
                                     catalogue::RewardAdType rewardAdType);
};

}  // namespace catalogue
