/*
 * Keeps the text size and theme in one instance held in the app's service slots and pushes them
 * into the global Appearance and Theme state. The constructor reads the stored values and applies
 * them. A setter given a new, accepted value updates the field, applies it, stores it and raises
 * OnChange in that order, so subscribers find the new look already in place.
 */
#include "app/appearance_settings.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "engine/ui/appearance.h"
#include "platform/storage/stored_settings.h"

namespace app {

namespace {

std::unique_ptr<AppearanceSettings>& Slot() {
    return engine::core::ServiceSlots::App().Get<std::unique_ptr<AppearanceSettings>>();
}

}  // namespace

AppearanceSettings& AppearanceSettings::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // Plain new because the constructor is private, out of reach of std::make_unique.
        slot.reset(new AppearanceSettings());
    }
    return *slot;
}

void AppearanceSettings::ResetInstance() {
    Slot().reset();
}

AppearanceSettings::~AppearanceSettings() {
    engine::ui::Appearance::SetTextScale(1);
    widgets::Theme::Apply(widgets::ThemeId::Dark);
}

AppearanceSettings::AppearanceSettings() {
    auto& settings = platform::storage::StoredSettings::Instance();
    const int percent = settings.GetInt(TextSizeKey);
    // A stored 110 is not among TextSizes and gives 100; the stored value itself is left as it is.
    _textSizePercent = IsOffered(percent) ? percent : 100;
    _theme = settings.GetInt(ThemeKey) == static_cast<int>(widgets::ThemeId::Light)
                 ? widgets::ThemeId::Light
                 : widgets::ThemeId::Dark;
    Apply();
}

bool AppearanceSettings::IsOffered(int percent) {
    return std::find(TextSizes.begin(), TextSizes.end(), percent) != TextSizes.end();
}

void AppearanceSettings::SetTextSizePercent(int percent) {
    if (!IsOffered(percent) || percent == _textSizePercent) {
        return;
    }
    _textSizePercent = percent;
    Apply();
    // Store swallows a failed write, so OnChange is still raised for the look that is already
    // applied.
    Store(TextSizeKey, percent);
    OnChange.Raise();
}

void AppearanceSettings::SetTheme(widgets::ThemeId theme) {
    if (theme == _theme) {
        return;
    }
    _theme = theme;
    Apply();
    Store(ThemeKey, static_cast<int>(theme));
    OnChange.Raise();
}

void AppearanceSettings::Apply() const {
    engine::ui::Appearance::SetTextScale(static_cast<float>(_textSizePercent) / 100.0f);
    // A change of text size alone does not apply the theme a second time.
    if (widgets::Theme::Current() != _theme) {
        widgets::Theme::Apply(_theme);
    }
}

// As with the mute switch, a store that cannot be written still changes the look for this run;
// the failure is logged and reported.
void AppearanceSettings::Store(std::string_view key, int value) {
    try {
        platform::storage::StoredSettings::Instance().SetInt(key, value);
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
        engine::core::Analytics::ReportUnhandledException(error);
    }
}

}  // namespace app
