/*
 * Puts the text of the current language into a label and refits the label's height when text,
 * scale or width changes. Awake turns the template's list into a map, Start shows the first text
 * and subscribes to language changes, and Update watches for a stale fit. SetLocales swaps the map
 * without touching the label, so a caller follows it with SetTextToActualLanguage.
 */
#include "localization/text_localization.h"

#include <utility>

#include "engine/ui/appearance.h"
#include "localization/localization_converter.h"
#include "localization/now_language.h"
#include "widgets/text_auto_size_extension.h"

namespace localization {

TextLocalization::TextLocalization(std::vector<LocalizedString> onAwakeLocalizedTexts)
    : onAwakeLocalizedTexts(std::move(onAwakeLocalizedTexts)) {}

void TextLocalization::Awake() {
    // An empty template list leaves the map alone, so texts given through SetLocales before this
    // call survive.
    if (!onAwakeLocalizedTexts.empty()) {
        _localizedTexts = LocalizationConverter::Convert(onAwakeLocalizedTexts);
    }
}

void TextLocalization::Start() {
    NowLanguage& now = NowLanguage::Instance();
    SetTextToLanguage(now.Language());
    // Without a label there is nothing to follow, so no subscription is made.
    if (Text() != nullptr) {
        _languageSubscription = now.OnLanguageChange.SubscribeScoped(
            [this](LanguageId language) { SetTextToLanguage(language); });
    }
}

engine::ui::Text* TextLocalization::Text() {
    // Looked up again as long as the reference is empty, so a label added later is still found.
    if (!_text) {
        _text = Object().GetComponent<engine::ui::Text>();
    }
    return _text.Get();
}

void TextLocalization::SetLocales(const std::vector<LocalizedString>& localizedTexts) {
    _localizedTexts = LocalizationConverter::Convert(localizedTexts);
}

void TextLocalization::SetTextToActualLanguage() {
    SetTextToLanguage(NowLanguage::Instance().Language());
}

void TextLocalization::SetTextToLanguage(LanguageId language) {
    engine::ui::Text* label = Text();
    if (label == nullptr) {
        // Only Start subscribes, so once the label is gone the component stops following for good.
        _languageSubscription.Reset();
        return;
    }
    auto found = _localizedTexts.find(language);
    if (found == _localizedTexts.end()) {
        found = _localizedTexts.find(NowLanguage::Instance().PossibleLanguages().front());
    }
    if (found != _localizedTexts.end()) {
        label->SetText(found->second);
    }
    FitHeight(*label);
}

void TextLocalization::FitHeight(engine::ui::Text& label) {
    widgets::TextAutoSizeExtension::ReboundRectTransformHeightFitText(label);
    _fittedTextScale = engine::ui::Appearance::TextScale();
    _fittedWidth = label.Transform().Rect().width;
}

void TextLocalization::Update() {
    engine::ui::Text* label = Text();
    // Exact float comparison works here because both fields are plain copies of what these same
    // getters returned at the last fit.
    if (label == nullptr || (_fittedTextScale == engine::ui::Appearance::TextScale() &&
                             _fittedWidth == label->Transform().Rect().width)) {
        return;
    }
    FitHeight(*label);
}

void TextLocalization::ClearLocales() {
    // The subscription stays. A later language change finds no entry and leaves the label empty.
    _localizedTexts.clear();
    engine::ui::Text* label = Text();
    if (label == nullptr) {
        return;
    }
    label->SetText("");
    widgets::TextAutoSizeExtension::ReboundRectTransformHeightFitText(*label);
}

}  // namespace localization
