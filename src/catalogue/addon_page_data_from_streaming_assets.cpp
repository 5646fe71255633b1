#include "catalogue/addon_page_data_from_streaming_assets.h"

#include <memory>

#include "catalogue/addon_page_data_loader_set.h"

namespace catalogue {

AddonPageDataFromStreamingAssets::AddonPageDataFromStreamingAssets(
    const AddonPageDataKeys& links, catalogue::RewardAdType rewardAdType)
    : AddonPageData(links, rewardAdType, AddonPageDataLoaderSet::FromStreamingAssets()) {}

AddonPageDataFromStreamingAssets::AddonPageDataFromStreamingAssets(
    std::shared_ptr<const AddonPageDataKeys> links, catalogue::RewardAdType rewardAdType)
    : AddonPageData(std::move(links), rewardAdType, AddonPageDataLoaderSet::FromStreamingAssets()) {
}

}  // namespace catalogue
