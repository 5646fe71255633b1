#include "catalogue/addon_page_data_from_streaming_assets.h"

#include "catalogue/addon_page_data_loader_set.h"
#include "catalogue/folder_to_save.h"
#include "loaders/file_loader_from_streaming_assets.h"

namespace catalogue {

AddonPageDataFromStreamingAssets::AddonPageDataFromStreamingAssets(
    const AddonPageDataKeys& links, catalogue::RewardAdType rewardAdType)
    : AddonPageData(rewardAdType) {
    AddonPageDataLoaderSet set([folder = FolderToSave::FolderPath()](
                                   std::string key) -> std::unique_ptr<loaders::IFileLoader> {
        return std::make_unique<loaders::FileLoaderFromStreamingAssets>(std::move(key), folder);
    });
    set.Fill(*this, links);
    WatchImageLoaders();
}

}  // namespace catalogue
