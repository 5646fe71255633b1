/*
 * Fills a dropdown with one picture per selectable language and links its selection with
 * NowLanguage in both directions. Awake adds the options in PossibleLanguages order, and that
 * order alone ties a dropdown position to a language. Start relies on the dropdown that Awake
 * found.
 */
#include "localization/language_sprite_dropdown.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "localization/now_language.h"

namespace localization {

void LanguageSpriteDropdown::Awake() {
    _dropdown = Object().GetComponent<engine::ui::Dropdown>();
    if (!_dropdown) {
        throw std::logic_error("LanguageSpriteDropdown on '" + Object().Name() +
                               "' finds no dropdown on its object");
    }
    // Keyed by language, so the scene's list may come in any order; emplace refuses a second
    // picture for a language, before any option has been added.
    std::map<LanguageId, engine::render::SpritePtr> pictures;
    for (const LocalizedSprite& entry : dropdownSprites) {
        if (!pictures.emplace(entry.Language, entry.Item).second) {
            throw std::invalid_argument("The language picture list of '" + Object().Name() +
                                        "' names " + std::string(ToString(entry.Language)) +
                                        " twice");
        }
    }
    // Only selectable languages are looked up, so a picture for another language is left unused
    // without an error.
    for (LanguageId language : NowLanguage::Instance().PossibleLanguages()) {
        auto found = pictures.find(language);
        if (found == pictures.end()) {
            throw std::invalid_argument("The language picture list of '" + Object().Name() +
                                        "' has no picture for " + std::string(ToString(language)));
        }
        _dropdown->AddOptions(std::vector<engine::render::SpritePtr>{found->second});
    }
}

void LanguageSpriteDropdown::Start() {
    if (!_dropdown) {
        return;
    }
    NowLanguage& now = NowLanguage::Instance();
    // The current language is selected before picks are listened to, so showing it is no pick.
    ChangeLanguageInDropdownList(now.Language());
    // The subscriptions are kept in members because the handlers capture this and must go on
    // working after Start returns.
    _languageChange = now.OnLanguageChange.SubscribeScoped(
        [this](LanguageId language) { ChangeLanguageInDropdownList(language); });
    _valueChange = _dropdown->OnValueChanged().SubscribeScoped(
        [this](int dropdownIndex) { SetLanguage(dropdownIndex); });
}

void LanguageSpriteDropdown::ChangeLanguageInDropdownList(LanguageId language) {
    // This method is public and may be called before Awake has found the dropdown; it then does
    // nothing, and Start selects the current language later.
    if (!_dropdown) {
        return;
    }
    _dropdown->SetValue(NowLanguage::Instance().PossibleIndexOf(language));
}

void LanguageSpriteDropdown::SetLanguage(int dropdownIndex) {
    NowLanguage::Instance().SetLanguageAtPossibleIndex(dropdownIndex);
}

}  // namespace localization
