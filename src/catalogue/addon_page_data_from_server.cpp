/*
 * Builds a record whose plain loaders are FileLoader objects, one per key; the shared loader set
 * decides which of them restart and puts them into the base class's members.
 */
#include "catalogue/addon_page_data_from_server.h"

#include "catalogue/addon_page_data_loader_set.h"
#include "loaders/file_loader.h"

namespace catalogue {

AddonPageDataFromServer::AddonPageDataFromServer(const AddonPageDataKeys& links,
                                                 catalogue::RewardAdType rewardAdType)
    : AddonPageData(rewardAdType) {
    AddonPageDataLoaderSet set([](std::string key) -> std::unique_ptr<loaders::IFileLoader> {
        return std::make_unique<loaders::FileLoader>(std::move(key));
    });
    set.Fill(*this, links);
    // Must follow Fill: before it the screenshot list is empty and nothing would be subscribed.
    WatchImageLoaders();
}

}  // namespace catalogue
