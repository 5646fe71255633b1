#pragma once

#include <vector>

#include "engine/core/event_subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/dropdown.h"
#include "localization/language_id.h"
#include "localization/localized_sprite.h"

namespace localization {

// Lets the user pick the interface language by a picture (a flag), on the dropdown of its
// object. Works as LanguageTextDropdown does, with one picture per selectable language from
// dropdownSprites in place of the names.
class LanguageSpriteDropdown : public engine::scene::Component {
public:
    explicit LanguageSpriteDropdown(std::vector<LocalizedSprite> dropdownSprites = {})
        : dropdownSprites(std::move(dropdownSprites)) {}

    // Scene-set: one picture per language. A language given twice, or a selectable language
    // without a picture, is a mistake of the template: the creation hook fails with
    // std::invalid_argument (the options before the missing one stay).
    std::vector<LocalizedSprite> dropdownSprites;

    void ChangeLanguageInDropdownList(LanguageId language);
    // std::out_of_range beyond the selectable languages.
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
