#include "pages/addons_list/addons_list_opener.h"

#include <memory>

#include "app/page_stack.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/catalogue_refresh.h"
#include "catalogue/store_search_index.h"
#include "engine/core/task_extensions.h"
#include "pages/addons_list/addons_list_page.h"
#include "pages/addons_list/catalogue_update_bar.h"
#include "pages/main_menu/main_menu_page.h"

namespace pages::addons_list {

namespace {

bool IsUpdatePending() {
    const catalogue::CatalogueRefresh* refresh = catalogue::CatalogueRefresh::Current();
    return refresh != nullptr && refresh->IsUpdatePending();
}

void ShowList(app::PageStack& stack) {
    auto page = std::make_shared<AddonsListPage>(stack);
    page->SetAddonPageDataStorage(catalogue::AddonPageDataStorage::Instance());
    stack.ShowPageLast(page);
}

// Applies the waiting index, then shows the list; a list page on top (the bar's tap) is
// replaced by a new one built from the new store.
engine::core::Task<> ApplyUpdateThenShowList(app::PageStack* stack, bool isReplacingTop) {
    if (catalogue::CatalogueRefresh* refresh = catalogue::CatalogueRefresh::Current()) {
        auto apply = refresh->ApplyPendingAsync();
        co_await apply;
        // The search covers the new store, built on a worker like the first.
        catalogue::StoreSearchIndex::Instance().Rebuild();
    }
    if (isReplacingTop && dynamic_cast<AddonsListPage*>(stack->LastPage()) != nullptr) {
        stack->HideLastPage();
    }
    ShowList(*stack);
}

}  // namespace

void AddonsListOpener::ShowAddonsList(main_menu::MainMenuPage& menu) {
    if (IsUpdatePending()) {
        engine::core::TaskExtensions::DontIgnoreException(
            ApplyUpdateThenShowList(&menu.MainStack(), false));
        return;
    }
    ShowList(menu.MainStack());
}

void AddonsListOpener::Awake() {
    _addonsButtonClick = main_menu::MainMenuPage::OnToAddonsButtonClick.Subscribe(ShowAddonsList);
    _showUpdate = CatalogueUpdateBar::OnShowRequested.Subscribe([] {
        if (IsUpdatePending()) {
            engine::core::TaskExtensions::DontIgnoreException(
                ApplyUpdateThenShowList(&app::PageStack::MainPageStack(), true));
        }
    });
}

void AddonsListOpener::OnDestroy() {
    main_menu::MainMenuPage::OnToAddonsButtonClick.Remove(_addonsButtonClick);
    CatalogueUpdateBar::OnShowRequested.Remove(_showUpdate);
}

}  // namespace pages::addons_list
