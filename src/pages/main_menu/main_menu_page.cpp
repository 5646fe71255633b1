/*
 * Runs the main menu: it takes a container from the pool, wires its controls to the page's events
 * and opens further pages on the same stack. Clicks on the addons and privacy buttons and dropdown
 * choices pass through public events, to which the page subscribes its own handlers. The dropdown
 * is refilled when the language changes, and Dispose ends that link and returns the container.
 */
#include "pages/main_menu/main_menu_page.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "localization/now_language.h"
#include "pages/downloads/downloads_page.h"
#include "pages/instructions/instruction_type.h"
#include "pages/instructions/short_instruction_page.h"
#include "pages/privacy_policy/privacy_policy_page.h"

namespace pages::main_menu {

namespace {

using localization::LanguageId;
using localization::LocalizedString;

// The first entry of the list in that language; empty when the list has none.
std::string TextIn(const std::vector<LocalizedString>& texts, LanguageId language) {
    for (const LocalizedString& entry : texts) {
        if (entry.Language == language) {
            return entry.Item;
        }
    }
    return {};
}

}  // namespace

MainMenuPage::MainMenuPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("MainMenuPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);

    _elementsContainer->ToAddonsButton().AddListener([this] { OnAddonsButtonClick.Raise(); });
    // The handle is not kept: the container's reset removes all listeners of the dropdown.
    _elementsContainer->InstructionDropdown().OnValueChanged().Subscribe(
        [this](int value) { OnInstructionButtonClick.Raise(value); });
    _elementsContainer->ToPrivacyPolicyButton().AddListener(
        [this] { OnPrivacyPolicyButtonClick.Raise(); });
    _elementsContainer->ToDownloadsButton().AddListener([this] { ShowDownloads(); });

    OnAddonsButtonClick.Subscribe([this] { ShowAddonsList(); });
    OnInstructionButtonClick.Subscribe([this](int index) { ShowShortInstruction(index); });
    // Subscribed after the handler that opens the page. Going back to the placeholder can raise
    // this event again with -1, which ShowShortInstruction ignores.
    OnInstructionButtonClick.Subscribe([this](int) { ChangeInstructionDropdownIndexToNone(); });
    OnPrivacyPolicyButtonClick.Subscribe([this] { ShowPrivacyPolicy(); });

    localization::NowLanguage& now = localization::NowLanguage::Instance();
    ChangeOptionsInInstructionDropdown(now.Language());
    ChangeInstructionDropdownIndexToNone();
    _languageChange = now.OnLanguageChange.Subscribe(
        [this](LanguageId language) { ChangeOptionsInInstructionDropdown(language); });
}

void MainMenuPage::ChangeOptionsInInstructionDropdown(LanguageId language) {
    engine::ui::Dropdown& dropdown = _elementsContainer->InstructionDropdown();
    dropdown.ClearOptions();
    // The order must follow InstructionType, since the chosen index is cast to it: option 1 is the
    // world text and opens InstructionType::World. A kind without a text in this language gets an
    // empty option, so the later indexes don't shift.
    dropdown.AddOptions(
        std::vector<std::string>{TextIn(_elementsContainer->AddonButtonText(), language),
                                 TextIn(_elementsContainer->WorldButtonText(), language),
                                 TextIn(_elementsContainer->SkinsButtonText(), language),
                                 TextIn(_elementsContainer->ShadersButtonText(), language)});
    dropdown.RefreshShownValue();
}

void MainMenuPage::ChangeInstructionDropdownIndexToNone() {
    _elementsContainer->InstructionDropdown().SetValue(-1);
}

void MainMenuPage::ShowAddonsList() {
    if (!OnToAddonsButtonClick.HasSubscribers()) {
        engine::core::Log::Info("MainMenuPage: the addons list is not part of this build yet");
        return;
    }
    OnToAddonsButtonClick.Raise(*this);
}

void MainMenuPage::ShowShortInstruction(int instructionTypeIndex) {
    if (instructionTypeIndex < 0) {
        return;  // the dropdown went back to its placeholder
    }
    auto page = std::make_shared<instructions::ShortInstructionPage>(MainStack());
    // The kind is set before the page is shown. For a value without content, such as 4, this
    // throws and ShowPageLast is not reached.
    page->SetInstructionType(static_cast<instructions::InstructionType>(instructionTypeIndex));
    MainStack().ShowPageLast(page);
}

void MainMenuPage::ShowPrivacyPolicy() {
    auto page = std::make_shared<privacy_policy::PrivacyPolicyPage>(MainStack());
    MainStack().ShowPageLast(page);
}

void MainMenuPage::ShowDownloads() {
    auto page = std::make_shared<downloads::DownloadsPage>(MainStack());
    MainStack().ShowPageLast(page);
}

void MainMenuPage::Dispose() {
    // A second call must not free the container again, as another page may have taken it from the
    // pool by then.
    if (IsDisposed()) {
        return;
    }
    // The base part runs first, so OnDispose handlers still find the container in this page's
    // hands.
    UISimplePage::Dispose();
    _elementsContainer->SetFree();
    // This subscription is not a scoped one and its handler captures the page, so it has to be
    // removed by hand; otherwise a language change would call into a page that is gone.
    localization::NowLanguage::Instance().OnLanguageChange.Remove(_languageChange);
}

}  // namespace pages::main_menu
