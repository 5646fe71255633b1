#include "pages/addons_list/addons_list_opener.h"

#include <memory>

#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/catalogue_refresh.h"
#include "catalogue/store_search_index.h"
#include "engine/core/delay.h"
#include "engine/core/service_slots.h"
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

// True while an update is applied; the list it ends with is the one to show. Per run: a run
// that ends mid-apply leaves the next one free.
struct UpdateApplying {
    bool isApplying = false;
};
bool& IsApplying() {
    return engine::core::ServiceSlots::App().Get<UpdateApplying>().isApplying;
}

// Applies the waiting index, then shows the list. A list page on top (the bar's tap) leaves
// first and is gone before the store changes: its cards point at the records the new index
// replaces.
engine::core::Task<> ApplyUpdateThenShowList(app::PageStack* stack, bool isReplacingTop) {
    IsApplying() = true;
    if (isReplacingTop && stack->Count() > 0 &&
        dynamic_cast<AddonsListPage*>(stack->LastPage()) != nullptr) {
        std::weak_ptr<app::UIBasePage> leaving = stack->At(stack->Count() - 1);
        stack->HideLastPage();
        while (!leaving.expired()) {
            auto frame = engine::core::NextFrame();
            co_await frame;
        }
    }
    if (catalogue::CatalogueRefresh* refresh = catalogue::CatalogueRefresh::Current()) {
        auto apply = refresh->ApplyPendingAsync();
        co_await apply;
        // The search covers the new store, built on a worker like the first.
        catalogue::StoreSearchIndex::Instance().Rebuild();
    }
    IsApplying() = false;
    ShowList(*stack);
}

void StartApplying(app::PageStack& stack, bool isReplacingTop) {
    if (IsApplying()) {
        return;
    }
    engine::core::TaskExtensions::DontIgnoreException(
        ApplyUpdateThenShowList(&stack, isReplacingTop));
}

}  // namespace

void AddonsListOpener::ShowAddonsList(main_menu::MainMenuPage& menu) {
    if (IsApplying()) {
        return;
    }
    if (IsUpdatePending()) {
        StartApplying(menu.MainStack(), false);
        return;
    }
    ShowList(menu.MainStack());
}

void AddonsListOpener::Awake() {
    _addonsButtonClick = main_menu::MainMenuPage::OnToAddonsButtonClick.Subscribe(ShowAddonsList);
    _showUpdate = CatalogueUpdateBar::OnShowRequested.Subscribe([] {
        if (IsUpdatePending()) {
            StartApplying(app::PageStack::MainPageStack(), true);
        }
    });
}

void AddonsListOpener::OnDestroy() {
    main_menu::MainMenuPage::OnToAddonsButtonClick.Remove(_addonsButtonClick);
    CatalogueUpdateBar::OnShowRequested.Remove(_showUpdate);
}

}  // namespace pages::addons_list
