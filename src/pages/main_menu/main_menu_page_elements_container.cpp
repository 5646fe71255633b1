/*
 * Holds the main menu's controls and option texts, and clears what one page left on them before
 * the next page uses the container. Listeners capture the page that added them, so they must not
 * outlive its use. The texts stay, because the next page fills the dropdown from them.
 */
#include "pages/main_menu/main_menu_page_elements_container.h"

#include <utility>

namespace pages::main_menu {

MainMenuPageElementsContainer::MainMenuPageElementsContainer(Elements elements)
    : _toAddonsButton(elements.toAddonsButton),
      _toDownloadsButton(elements.toDownloadsButton),
      _instructionDropdown(elements.instructionDropdown),
      _toPrivacyPolicyButton(elements.toPrivacyPolicyButton),
      _addonButtonText(std::move(elements.addonButtonText)),
      _worldButtonText(std::move(elements.worldButtonText)),
      _skinsButtonText(std::move(elements.skinsButtonText)),
      _shadersButtonText(std::move(elements.shadersButtonText)) {}

void MainMenuPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    if (_toAddonsButton) {
        _toAddonsButton->RemoveAllListeners();
    }
    if (_toDownloadsButton) {
        _toDownloadsButton->RemoveAllListeners();
    }
    // The options can go too: the MainMenuPage constructor fills them again.
    if (_instructionDropdown) {
        _instructionDropdown->ClearOptions();
        _instructionDropdown->OnValueChanged().RemoveAll();
    }
    if (_toPrivacyPolicyButton) {
        _toPrivacyPolicyButton->RemoveAllListeners();
    }
}

}  // namespace pages::main_menu
