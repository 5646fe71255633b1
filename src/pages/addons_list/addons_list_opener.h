#pragma once

#include "engine/core/event_handle.h"
#include "engine/scene/component.h"

namespace pages::main_menu {
class MainMenuPage;
}

namespace pages::addons_list {

// Connects the main menu's addons button to the addons list for as long as it lives in the
// scene: the button opens the list of the whole store on the menu's stack.
class AddonsListOpener : public engine::scene::Component {
public:
    // A new catalogue index that waits is put into the store first, so the list shows it.
    static void ShowAddonsList(main_menu::MainMenuPage& menu);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::core::EventHandle _addonsButtonClick;
    engine::core::EventHandle _showUpdate;
};

}  // namespace pages::addons_list
