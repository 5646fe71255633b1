#pragma once

#include <vector>

#include "engine/core/event_subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/dropdown.h"
#include "localization/language_id.h"
#include "localization/localized_string.h"

namespace pages::main_menu {

// Lets the user pick the text size or the theme on the dropdown of its object. Its options are
// the offered text sizes ("100 %", "125 %", "150 %") or the themes in the current language (dark,
// light); its value follows app::AppearanceSettings, also when changed elsewhere, and a pick
// sets it.
class AppearanceDropdown : public engine::scene::Component {
public:
    using Texts = std::vector<localization::LocalizedString>;
    enum class Kind { TextSize, Theme };

    // For Kind::Theme, themeNames holds the dark then the light theme's texts.
    AppearanceDropdown(Kind kind, std::vector<Texts> themeNames)
        : _kind(kind), _themeNames(std::move(themeNames)) {}

    Kind GetKind() const { return _kind; }
    // The setting at that option (out of range: nothing happens).
    void Pick(int option);

protected:
    void Awake() override;
    void Start() override;

private:
    void FillOptions(localization::LanguageId language);
    void ShowSetting();
    int SettingIndex() const;

    Kind _kind;
    std::vector<Texts> _themeNames;
    engine::scene::ObjectRef<engine::ui::Dropdown> _dropdown;
    engine::core::EventSubscription _languageChange;
    engine::core::EventSubscription _settingChange;
    engine::core::EventSubscription _valueChange;
};

}  // namespace pages::main_menu
