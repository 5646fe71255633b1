/*
 * The shared creator base for the main menu's container, with nothing added.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/main_menu/main_menu_page_elements_container.h"

namespace pages::main_menu {

class MainMenuCreator : public app::BaseCreator<MainMenuPageElementsContainer> {};

}  // namespace pages::main_menu
