#include "catalogue/addon_page_data_from_server.h"

#include "catalogue/addon_page_data_loader_set.h"
#include "catalogue/bucket_data.h"
#include "loaders/file_loader.h"

namespace catalogue {

AddonPageDataFromServer::AddonPageDataFromServer(const AddonPageDataKeys& links,
                                                 catalogue::RewardAdType rewardAdType)
    : AddonPageData(rewardAdType) {
    AddonPageDataLoaderSet set([location = BucketData::Location()](
                                   std::string key) -> std::unique_ptr<loaders::IFileLoader> {
        return std::make_unique<loaders::FileLoader>(std::move(key), location);
    });
    set.Fill(*this, links);
    WatchImageLoaders();
}

}  // namespace catalogue
