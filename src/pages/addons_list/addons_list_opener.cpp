/*
 * Links the menu's static click event to the list page: Awake subscribes, OnDestroy unsubscribes
 * through the stored handle, and a click builds a page, gives it the store's items and then shows
 * it.
 */
#include "pages/addons_list/addons_list_opener.h"

#include <memory>

#include "catalogue/addon_page_data_storage.h"
#include "pages/addons_list/addons_list_page.h"
#include "pages/main_menu/main_menu_page.h"

namespace pages::addons_list {

void AddonsListOpener::ShowAddonsList(main_menu::MainMenuPage& menu) {
    auto page = std::make_shared<AddonsListPage>(menu.MainStack());
    page->SetAddonPageDataStorage(catalogue::AddonPageDataStorage::Instance());
    menu.MainStack().ShowPageLast(page);
}

void AddonsListOpener::Awake() {
    _addonsButtonClick = main_menu::MainMenuPage::OnToAddonsButtonClick.Subscribe(ShowAddonsList);
}

// The event is static and outlives this component; a subscription left behind would open a second
// page per click once another opener awakes.
void AddonsListOpener::OnDestroy() {
    main_menu::MainMenuPage::OnToAddonsButtonClick.Remove(_addonsButtonClick);
}

}  // namespace pages::addons_list
