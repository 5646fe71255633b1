#include "catalogue/addon_page_data_from_server.h"

#include "catalogue/addon_page_data_loader_set.h"

namespace catalogue {

AddonPageDataFromServer::AddonPageDataFromServer(const AddonPageDataKeys& links,
                                                 catalogue::RewardAdType rewardAdType)
    : AddonPageData(links, rewardAdType, AddonPageDataLoaderSet::FromServer()) {}

}  // namespace catalogue
