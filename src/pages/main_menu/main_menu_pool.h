/*
 * Ties the pool of main menu containers to MainMenuPage::Pool, the static passed to the base
 * constructor.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/main_menu/main_menu_page.h"
#include "pages/main_menu/main_menu_page_elements_container.h"

namespace pages::main_menu {

class MainMenuPool : public app::BasePool<MainMenuPageElementsContainer> {
public:
    MainMenuPool() : BasePool(MainMenuPage::Pool) {}
};

}  // namespace pages::main_menu
