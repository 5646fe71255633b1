#include "catalogue/addon_page_data_from_server.h"

#include <memory>

#include "catalogue/addon_page_data_loader_set.h"

namespace catalogue {

AddonPageDataFromServer::AddonPageDataFromServer(const AddonPageDataKeys& links,
                                                 catalogue::RewardAdType rewardAdType)
    : AddonPageData(links, rewardAdType, AddonPageDataLoaderSet::FromServer()) {}

AddonPageDataFromServer::AddonPageDataFromServer(std::shared_ptr<const AddonPageDataKeys> links,
                                                 catalogue::RewardAdType rewardAdType)
    : AddonPageData(std::move(links), rewardAdType, AddonPageDataLoaderSet::FromServer()) {}

}  // namespace catalogue
