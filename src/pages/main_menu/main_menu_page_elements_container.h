#pragma once

#include <vector>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "localization/localized_string.h"

namespace pages::main_menu {

// The main menu's scene holder. Its template puts it on the root after the elements.
class MainMenuPageElementsContainer
    : public app::PooledElementsContainer<MainMenuPageElementsContainer> {
public:
    using Texts = std::vector<localization::LocalizedString>;

    struct Elements {
        engine::ui::Button* toAddonsButton = nullptr;
        engine::ui::Button* toDownloadsButton = nullptr;
        engine::ui::Dropdown* instructionDropdown = nullptr;
        engine::ui::Button* toPrivacyPolicyButton = nullptr;
        Texts addonButtonText;
        Texts worldButtonText;
        Texts skinsButtonText;
        Texts shadersButtonText;
    };

    explicit MainMenuPageElementsContainer(Elements elements);

    engine::ui::Button& ToAddonsButton() const { return *_toAddonsButton; }
    engine::ui::Button& ToDownloadsButton() const { return *_toDownloadsButton; }
    engine::ui::Dropdown& InstructionDropdown() const { return *_instructionDropdown; }
    engine::ui::Button& ToPrivacyPolicyButton() const { return *_toPrivacyPolicyButton; }
    // The option texts of the dropdown (addons, worlds, skins), one entry per language.
    const Texts& AddonButtonText() const { return _addonButtonText; }
    const Texts& WorldButtonText() const { return _worldButtonText; }
    const Texts& SkinsButtonText() const { return _skinsButtonText; }
    const Texts& ShadersButtonText() const { return _shadersButtonText; }

    // Base reset; the three controls lose their listeners and the dropdown its options.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _toAddonsButton;
    engine::scene::ObjectRef<engine::ui::Button> _toDownloadsButton;
    engine::scene::ObjectRef<engine::ui::Dropdown> _instructionDropdown;
    engine::scene::ObjectRef<engine::ui::Button> _toPrivacyPolicyButton;
    Texts _addonButtonText;
    Texts _worldButtonText;
    Texts _skinsButtonText;
    Texts _shadersButtonText;
};

}  // namespace pages::main_menu
