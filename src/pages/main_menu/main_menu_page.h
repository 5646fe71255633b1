#pragma once

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "localization/language_id.h"
#include "pages/main_menu/main_menu_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::main_menu {

// The page at the bottom of the main stack once the catalogue has loaded: the addons list, an
// instruction dropdown per content kind (its index is the InstructionType) and the privacy
// policy. The dropdown always shows its placeholder, so the same kind can be chosen again.
class MainMenuPage : public app::UISimplePage {
public:
    // Set by MainMenuPool when it is created.
    static inline widgets::PoolSlot<MainMenuPageElementsContainer> Pool;
    // What the addons button opens: the scene set-up subscribes the addons list here (the
    // handler creates the list page on the menu's stack). Without a subscriber the button only
    // logs that there is nothing to open.
    static inline engine::core::Event<MainMenuPage&> OnToAddonsButtonClick;

    explicit MainMenuPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnAddonsButtonClick;
    // The dropdown index, −1 for none.
    engine::core::Event<int> OnInstructionButtonClick;
    engine::core::Event<> OnPrivacyPolicyButtonClick;

    void ChangeOptionsInInstructionDropdown(localization::LanguageId language);
    void ChangeInstructionDropdownIndexToNone();
    void ShowAddonsList();
    void ShowShortInstruction(int instructionTypeIndex);
    void ShowPrivacyPolicy();
    void ShowDownloads();
    // Raises OnDispose, frees the container and stops following the language.
    void Dispose() override;

    MainMenuPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: the addons list.
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->ToAddonsButton();
    }

private:
    MainMenuPageElementsContainer* _elementsContainer;
    engine::core::EventHandle _languageChange;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using MainMenuPool = app::PagePool<MainMenuPageElementsContainer, &MainMenuPage::Pool>;
using MainMenuCreator = app::BaseCreator<MainMenuPageElementsContainer>;

}  // namespace pages::main_menu
