#pragma once

#include <string_view>

#include "engine/core/event_subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/dropdown.h"
#include "localization/language_id.h"

namespace localization {

// Lets the user pick the interface language by its own name, on the dropdown of its object.
// The options are the selectable languages in NowLanguage's order (appended to whatever the
// dropdown has, so its template brings none); the selection follows language changes made
// elsewhere, and a pick sets the language.
class LanguageTextDropdown : public engine::scene::Component {
public:
    // A language's name in that language: "English", "Русский", "Português", "Español", …
    // std::invalid_argument for a language that has no fixed name.
    static std::string_view LanguageName(LanguageId language);

    // The dropdown's value = the language's position among the selectable ones.
    void LanguageChange(LanguageId language);
    // The language = the selectable one at that position (std::out_of_range beyond the list).
    void SetLanguage(int dropdownIndex);

    engine::ui::Dropdown* Dropdown() const { return _dropdown.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::scene::ObjectRef<engine::ui::Dropdown> _dropdown;
    engine::core::EventSubscription _languageChange;
    engine::core::EventSubscription _valueChange;
};

}  // namespace localization
