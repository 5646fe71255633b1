/*
 * Fills a dropdown with the selectable languages' own names and links the selected position with
 * NowLanguage. Awake must run first to find the dropdown and add the names; Start then shows the
 * current language and begins listening to both sides.
 */
#include "localization/language_text_dropdown.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "localization/now_language.h"

namespace localization {

namespace {

// The order here has no effect on the dropdown, as the table is only searched by language. A
// language that becomes selectable needs an entry, or Awake throws.
constexpr std::array<std::pair<LanguageId, std::string_view>, 9> kLanguageNames = {{
    {LanguageId::English, "English"},
    {LanguageId::Russian, "Русский"},
    {LanguageId::Portuguese, "Português"},
    {LanguageId::Indonesian, "Bahasa Indonesia"},
    {LanguageId::French, "Français"},
    {LanguageId::German, "Deutsch"},
    {LanguageId::Polish, "Polska"},
    {LanguageId::Spanish, "Español"},
    {LanguageId::Italian, "Italiano"},
}};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view LanguageTextDropdown::LanguageName(LanguageId language) {
    for (const auto& [id, name] : kLanguageNames) {
        if (id == language) {
            return name;
        }
    }
    throw std::invalid_argument("No name for the language " + std::string(ToString(language)));
}

void LanguageTextDropdown::Awake() {
    _dropdown = Object().GetComponent<engine::ui::Dropdown>();
    if (!_dropdown) {
        throw std::logic_error("LanguageTextDropdown on '" + Object().Name() +
                               "' finds no dropdown on its object");
    }
    // The names are gathered before the dropdown is touched, so a language without a name throws
    // while no option has been added yet.
    std::vector<std::string> names;
    for (LanguageId language : NowLanguage::Instance().PossibleLanguages()) {
        names.emplace_back(LanguageName(language));
    }
    _dropdown->AddOptions(names);
}

void LanguageTextDropdown::Start() {
    if (!_dropdown) {
        return;
    }
    NowLanguage& now = NowLanguage::Instance();
    // The current language is selected before picks are listened to, so showing it is no pick.
    LanguageChange(now.Language());
    _languageChange = now.OnLanguageChange.SubscribeScoped(
        [this](LanguageId language) { LanguageChange(language); });
    _valueChange = _dropdown->OnValueChanged().SubscribeScoped(
        [this](int dropdownIndex) { SetLanguage(dropdownIndex); });
}

void LanguageTextDropdown::LanguageChange(LanguageId language) {
    if (!_dropdown) {
        return;
    }
    _dropdown->SetValue(NowLanguage::Instance().PossibleIndexOf(language));
}

// The index is passed on unchanged, which fits only while the languages start at position 0. With
// one option already in the dropdown, the first language would sit at position 1.
void LanguageTextDropdown::SetLanguage(int dropdownIndex) {
    NowLanguage::Instance().SetLanguageAtPossibleIndex(dropdownIndex);
}

}  // namespace localization
