#pragma once

#include <memory>
#include <optional>

#include "catalogue/catalogue_refresh.h"
#include "engine/core/event_handle.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "loaders/load_status.h"

namespace ads {
class AdsController;
}
namespace catalogue {
class BucketObjectsLoader;
class BucketObjectsLoaderFromServer;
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
    // Starts the index load from the server before the scene exists, so that its transfer runs
    // while the window and the scene are made; the starter's first frame takes the load over.
    // Only when the road goes straight to it: both ad networks' consent choices are stored, so
    // no consent page comes first (nothing is asked of the server before a choice). Call it
    // once the folders, the network and the stored settings are configured.
    static void LoadCatalogueAhead();
    // The index load begun by LoadCatalogueAhead, kept in the run's slots until the road takes
    // it, with what the road needs to know of the cache from before it: whether an index was
    // there to go on with and to revalidate once the menu is up.
    struct LoadAhead {
        std::shared_ptr<catalogue::BucketObjectsLoaderFromServer> loader;
        std::unique_ptr<catalogue::CatalogueRefresh> refresh;
        bool hasCachedIndex = false;
        // Set when the load ends before the road takes it over (its events then went unheard).
        std::shared_ptr<std::optional<loaders::LoadStatus>> endedWith =
            std::make_shared<std::optional<loaders::LoadStatus>>();
        engine::core::EventHandle onLoadEnd;
    };
    // That load while it waits for the road (null before it, once taken, or when none began).
    static const LoadAhead* PeekLoadAhead();
    void StartLoadingAddonPageDataLocal();

    // The loader of the last start of the road (null before it).
    catalogue::BucketObjectsLoader* CatalogueLoader() const { return _catalogueLoader.get(); }
    ~ApplicationStarter() override;

protected:
    void Start() override;

private:
    // Taken out of the run's slots (none: null).
    static std::unique_ptr<LoadAhead> TakeLoadAhead();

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
