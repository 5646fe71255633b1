/*
 * Keeps a dropdown and one appearance setting in step, either the text size or the theme. Awake
 * finds the dropdown, and Start fills it and then subscribes to changes. A user's pick travels
 * through Pick into AppearanceSettings, and a changed setting travels back through ShowSetting
 * without counting as a pick, so the two directions don't feed each other.
 */
#include "pages/main_menu/appearance_dropdown.h"

#include <stdexcept>
#include <string>

#include "app/appearance_settings.h"
#include "localization/now_language.h"

namespace pages::main_menu {

namespace {

using app::AppearanceSettings;
using localization::LanguageId;

// Returns the first text in the wanted language, otherwise the English one, otherwise an empty
// string. English is only remembered during the loop, because the wanted language may come later
// in the list.
std::string TextIn(const AppearanceDropdown::Texts& texts, LanguageId language) {
    std::string english;
    for (const localization::LocalizedString& entry : texts) {
        if (entry.Language == language) {
            return entry.Item;
        }
        if (entry.Language == LanguageId::English) {
            english = entry.Item;
        }
    }
    return english;
}

}  // namespace

void AppearanceDropdown::Awake() {
    _dropdown = Object().GetComponent<engine::ui::Dropdown>();
    if (!_dropdown) {
        throw std::logic_error("AppearanceDropdown on '" + Object().Name() +
                               "' finds no dropdown on its object");
    }
}

void AppearanceDropdown::Start() {
    if (!_dropdown) {
        return;
    }
    localization::NowLanguage& now = localization::NowLanguage::Instance();
    // Filled and showing the setting before picks are listened to, so neither is a pick.
    FillOptions(now.Language());
    // Only theme names are translated; text sizes such as "125 %" read the same in every language
    // and need no refill.
    if (_kind == Kind::Theme) {
        _languageChange = now.OnLanguageChange.SubscribeScoped(
            [this](LanguageId language) { FillOptions(language); });
    }
    _settingChange =
        AppearanceSettings::Instance().OnChange.SubscribeScoped([this] { ShowSetting(); });
    _valueChange =
        _dropdown->OnValueChanged().SubscribeScoped([this](int option) { Pick(option); });
}

void AppearanceDropdown::FillOptions(LanguageId language) {
    std::vector<std::string> options;
    if (_kind == Kind::TextSize) {
        for (int percent : AppearanceSettings::TextSizes) {
            options.push_back(std::to_string(percent) + " %");
        }
    } else {
        for (const Texts& name : _themeNames) {
            options.push_back(TextIn(name, language));
        }
    }
    // Clearing comes first because AddOptions would otherwise extend the old list, and the
    // selection is set again once the new options exist.
    _dropdown->ClearOptions();
    _dropdown->AddOptions(options);
    ShowSetting();
    _dropdown->RefreshShownValue();
}

int AppearanceDropdown::SettingIndex() const {
    const AppearanceSettings& settings = AppearanceSettings::Instance();
    if (_kind == Kind::Theme) {
        // The theme's number is used directly as the option index, so the theme names must be in
        // the order of ThemeId.
        return static_cast<int>(settings.Theme());
    }
    const auto& sizes = AppearanceSettings::TextSizes;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] == settings.TextSizePercent()) {
            return static_cast<int>(i);
        }
    }
    // A size that is not among the offered ones shows the first option; the setting itself stays
    // unchanged.
    return 0;
}

void AppearanceDropdown::ShowSetting() {
    // Without notifying: showing the setting is no pick.
    _dropdown->SetValueWithoutNotify(SettingIndex());
}

void AppearanceDropdown::Pick(int option) {
    AppearanceSettings& settings = AppearanceSettings::Instance();
    if (_kind == Kind::TextSize) {
        if (option >= 0 && option < static_cast<int>(AppearanceSettings::TextSizes.size())) {
            settings.SetTextSizePercent(AppearanceSettings::TextSizes[option]);
        }
    } else if (option >= 0 && option < static_cast<int>(_themeNames.size())) {
        settings.SetTheme(static_cast<widgets::ThemeId>(option));
    }
}

}  // namespace pages::main_menu
