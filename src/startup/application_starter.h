#pragma once

#include <memory>

#include "catalogue/catalogue_refresh.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace ads {
class AdsController;
}
namespace catalogue {
class BucketObjectsLoader;
}  // namespace catalogue

namespace startup {

// Starts the app once before the first frame: the consent page first when a network still
// needs a choice (the road waits for its accept button), then the ads, the start loading page
// over the catalogue index load, the catalogue store filled from the index and the main menu.
//
// The index loader lives for the run: the start loading page's restart button and the success
// handlers use it until the menu is shown, and an index loader must outlive its loads.
class ApplicationStarter : public engine::scene::Component {
public:
    // Scene-set.
    engine::scene::ObjectRef<ads::AdsController> adsController;
    // Scene-set (--packaged): the index from the packaged asset folder instead of the server.
    bool isLoadingPackagedCatalogue = false;

    void StartLoadingAddonPageDataFromServer();
    void StartLoadingAddonPageDataLocal();

    // The loader of the last start of the road (null before it).
    catalogue::BucketObjectsLoader* CatalogueLoader() const { return _catalogueLoader.get(); }
    ~ApplicationStarter() override;

protected:
    void Start() override;

private:
    // The loading step that the consent decision leads to.
    void StartLoading();
    void ShowMainMenu();
    // Subscribes the index loader's success to the store's fill and then the main menu.
    void FillStoreThenShowMainMenu(catalogue::BucketObjectsLoader& loader,
                                   bool isFromStreamingAssets);
    static engine::core::Task<> FillStoreAndShowMainMenu(
        catalogue::BucketObjectsLoader* loader, engine::scene::ObjectRef<ApplicationStarter> self,
        bool isFromStreamingAssets);

    std::shared_ptr<catalogue::BucketObjectsLoader> _catalogueLoader;
    // The road went on with a cached index, to be revalidated once the menu is up.
    bool _isRevalidatingCachedIndex = false;
    // Lives with the road: the list page's bar and opener find it as CatalogueRefresh::Current.
    std::unique_ptr<catalogue::CatalogueRefresh> _catalogueRefresh;
};

}  // namespace startup
