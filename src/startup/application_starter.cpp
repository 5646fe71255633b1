#include "startup/application_starter.h"

#include <memory>
#include <optional>
#include <utility>

#include "ads/admob/admob_controller.h"
#include "ads/ads_controller.h"
#include "ads/tessel/tessel_ads_controller.h"
#include "app/page_stack.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_objects_loader_from_server.h"
#include "catalogue/bucket_objects_loader_from_streaming_assets.h"
#include "catalogue/catalogue_refresh.h"
#include "catalogue/store_search_index.h"
#include "engine/core/event_handle.h"
#include "engine/core/service_slots.h"
#include "engine/core/task_extensions.h"
#include "pages/addons_list/first_cards_prefetch.h"
#include "pages/consent/consent_page.h"
#include "pages/main_menu/main_menu_page.h"
#include "pages/start_loading/start_loading_page.h"
#include "platform/storage/stored_settings.h"

namespace startup {

using app::PageStack;

namespace {

using catalogue::AddonPageDataStorage;
using catalogue::BucketObjectsLoader;

struct LoadAheadSlot {
    std::unique_ptr<ApplicationStarter::LoadAhead> load;
};

}  // namespace

ApplicationStarter::~ApplicationStarter() = default;

void ApplicationStarter::LoadCatalogueAhead() {
    auto& settings = platform::storage::StoredSettings::Instance();
    if (!settings.HasKey(ads::admob::AdmobController::IsAdmobNpaKey) ||
        !settings.HasKey(ads::tessel::TesselAdsController::IsTesselAdsConsentKey)) {
        return;
    }
    auto ahead = std::make_unique<LoadAhead>();
    ahead->refresh = std::make_unique<catalogue::CatalogueRefresh>();
    // Asked before the load can put a fresh index in place.
    ahead->hasCachedIndex = ahead->refresh->HasCachedIndex();
    ahead->loader = std::make_shared<catalogue::BucketObjectsLoaderFromServer>();
    ahead->onLoadEnd = ahead->loader->OnLoadEnd.Subscribe(
        [ended = ahead->endedWith](loaders::LoadStatus status) { *ended = status; });
    engine::core::TaskExtensions::DontIgnoreException(ahead->loader->Load());
    engine::core::ServiceSlots::App().Get<LoadAheadSlot>().load = std::move(ahead);
}

const ApplicationStarter::LoadAhead* ApplicationStarter::PeekLoadAhead() {
    LoadAheadSlot* slot = engine::core::ServiceSlots::App().Find<LoadAheadSlot>();
    return slot != nullptr ? slot->load.get() : nullptr;
}

std::unique_ptr<ApplicationStarter::LoadAhead> ApplicationStarter::TakeLoadAhead() {
    LoadAheadSlot* slot = engine::core::ServiceSlots::App().Find<LoadAheadSlot>();
    return slot != nullptr ? std::move(slot->load) : nullptr;
}

void ApplicationStarter::Start() {
    ads::AdsController* ads = adsController.Get();
    if (ads == nullptr || !ads->NeedShowConsentPage()) {
        StartLoading();
        return;
    }
    PageStack& stack = PageStack::MainPageStack();
    auto consent = std::make_shared<pages::consent::ConsentPage>(stack);
    // The page applied the toggles in its own handler, subscribed in its constructor: the
    // choices are stored before the ads start here.
    engine::scene::ObjectRef<ApplicationStarter> self = Weak<ApplicationStarter>();
    consent->OnAcceptButtonClick.Subscribe([self] {
        if (self) {
            self->StartLoading();
        }
    });
    stack.ShowPageAndInsertAtIndex(consent, 0);
}

void ApplicationStarter::StartLoading() {
    if (isLoadingPackagedCatalogue) {
        StartLoadingAddonPageDataLocal();
    } else {
        StartLoadingAddonPageDataFromServer();
    }
}

void ApplicationStarter::StartLoadingAddonPageDataFromServer() {
    if (ads::AdsController* ads = adsController.Get()) {
        ads->StartLoadingAds();
    }
    std::unique_ptr<LoadAhead> ahead = TakeLoadAhead();
    auto loader =
        ahead ? ahead->loader : std::make_shared<catalogue::BucketObjectsLoaderFromServer>();
    _catalogueLoader = loader;
    PageStack& stack = PageStack::MainPageStack();
    auto page = std::make_shared<pages::start_loading::StartLoadingPage>(stack, loader);
    stack.ShowPageAndInsertAtIndex(page, 0);

    // With an index in the cache the road goes on with it at once; the server is asked for a
    // newer one once the menu is up.
    std::optional<loaders::LoadStatus> endedAhead;
    if (ahead) {
        loader->OnLoadEnd.Remove(ahead->onLoadEnd);
        endedAhead = *ahead->endedWith;
        _catalogueRefresh = std::move(ahead->refresh);
        _isRevalidatingCachedIndex = ahead->hasCachedIndex;
    } else {
        _catalogueRefresh = std::make_unique<catalogue::CatalogueRefresh>();
        _isRevalidatingCachedIndex = _catalogueRefresh->HasCachedIndex();
    }
    if (ahead && endedAhead == loaders::LoadStatus::Success) {
        auto filling = FillStoreAndShowMainMenu(loader.get(), Weak<ApplicationStarter>(), false);
        engine::core::TaskExtensions::DontIgnoreException(std::move(filling));
        return;
    }
    FillStoreThenShowMainMenu(*loader, false);
    if (ahead && !endedAhead) {
        // Still under way: its end comes in a later drain of the frame queue, to the handlers
        // just subscribed.
        page->SetActiveElementsOnLoadingStart();
        return;
    }
    // A load that failed before the page could show it (a refused connection is quick) is
    // asked again, so that the page shows the outcome.
    engine::core::TaskExtensions::DontIgnoreException(loader->Load());
}

void ApplicationStarter::StartLoadingAddonPageDataLocal() {
    if (ads::AdsController* ads = adsController.Get()) {
        ads->StartLoadingAds();
    }
    auto loader = std::make_shared<catalogue::BucketObjectsLoaderFromStreamingAssets>();
    _catalogueLoader = loader;
    PageStack& stack = PageStack::MainPageStack();
    auto page = std::make_shared<pages::start_loading::StartLoadingPage>(stack, loader);
    stack.ShowPageAndInsertAtIndex(page, 0);

    FillStoreThenShowMainMenu(*loader, true);
    // Not observed: a failure that ends this load is neither logged nor reported.
    auto load = loader->Load();
}

// The records are built on a worker while the loading page keeps drawing; the menu follows once
// they are in the store. The loader keeps its entries (and so the keys) until the next load,
// and the fill ends on the frame thread before any later success could start one.
void ApplicationStarter::FillStoreThenShowMainMenu(BucketObjectsLoader& loader,
                                                   bool isFromStreamingAssets) {
    BucketObjectsLoader* raw = &loader;
    engine::scene::ObjectRef<ApplicationStarter> self = Weak<ApplicationStarter>();
    loader.OnSuccessLoadEnd.Subscribe([raw, self, isFromStreamingAssets] {
        auto filling = FillStoreAndShowMainMenu(raw, self, isFromStreamingAssets);
        engine::core::TaskExtensions::DontIgnoreException(std::move(filling));
    });
}

engine::core::Task<> ApplicationStarter::FillStoreAndShowMainMenu(
    BucketObjectsLoader* loader, engine::scene::ObjectRef<ApplicationStarter> self,
    bool isFromStreamingAssets) {
    auto fill = AddonPageDataStorage::Instance().SetKeysAsync(loader->BucketObjects(),
                                                              isFromStreamingAssets);
    co_await fill;
    // Built on a worker while the menu shows: nothing on the way in waits for the search.
    catalogue::StoreSearchIndex::Instance().Rebuild();
    if (self) {
        self->ShowMainMenu();
        if (!isFromStreamingAssets) {
            // While the menu is up: the list then opens with its first names and pictures.
            pages::addons_list::FirstCardsPrefetch::Instance().Start(
                AddonPageDataStorage::Instance());
        }
        if (!isFromStreamingAssets && self->_isRevalidatingCachedIndex) {
            self->_isRevalidatingCachedIndex = false;
            auto refresh = self->_catalogueRefresh->Revalidate();
            engine::core::TaskExtensions::DontIgnoreException(std::move(refresh));
        }
    }
}

void ApplicationStarter::ShowMainMenu() {
    PageStack& stack = PageStack::MainPageStack();
    auto mainMenu = std::make_shared<pages::main_menu::MainMenuPage>(stack);
    stack.ShowPageAndInsertAtIndex(mainMenu, 0);
}

}  // namespace startup
