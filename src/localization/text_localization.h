#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/event_subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/text.h"
#include "localization/language_id.h"
#include "localization/localized_string.h"

namespace localization {

// Shows the current language's entry of its text list in the label on its own object, falls
// back to English, and follows every language change from its first frame on. Pooled page
// elements keep following while they wait hidden in their pool. When the text size or the
// label's width changes (a window turned on its side), its height is fitted again, in its next
// frame shown.
class TextLocalization : public engine::scene::Component {
public:
    // The texts fixed in the template; they become the map when the component is created.
    explicit TextLocalization(std::vector<LocalizedString> onAwakeLocalizedTexts = {});

    std::vector<LocalizedString> onAwakeLocalizedTexts;

    // The label on this object; null when there is none or it has been destroyed.
    engine::ui::Text* Text();

    // Replaces the texts; the label changes only with the next SetTextToActualLanguage.
    // A language named twice throws std::invalid_argument and leaves the texts as they were.
    void SetLocales(const std::vector<LocalizedString>& localizedTexts);
    void SetTextToActualLanguage();
    // This language's text, else the English one, else the label keeps its text; then the
    // label's height is fitted to it.
    void SetTextToLanguage(LanguageId language);
    // No texts; the label shows nothing.
    void ClearLocales();

    const std::map<LanguageId, std::string>& LocalizedTexts() const { return _localizedTexts; }
    bool IsSubscribed() const { return _languageSubscription.IsActive(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::map<LanguageId, std::string> _localizedTexts;
    // Fits the label's height to its text and notes what it was fitted at.
    void FitHeight(engine::ui::Text& label);

    // The text scale and width the label's height was fitted at.
    float _fittedTextScale = 1;
    float _fittedWidth = -1;
    engine::scene::ObjectRef<engine::ui::Text> _text;
    // Scoped, so a destroyed component can never be called by the language state.
    engine::core::EventSubscription _languageSubscription;
};

}  // namespace localization
