#pragma once

#include <array>
#include <string_view>

#include "engine/core/event.h"
#include "widgets/theme.h"

namespace app {

// The user's text size and theme, kept in the stored settings as the mute switch is ("TextSize"
// holds the percentage, "Theme" 0 for dark and 1 for light) and applied to every page at once.
// Frame thread only.
class AppearanceSettings {
public:
    static constexpr std::string_view TextSizeKey = "TextSize";
    static constexpr std::string_view ThemeKey = "Theme";
    // The sizes offered, in percent; anything else read back means 100.
    static constexpr std::array<int, 3> TextSizes{100, 125, 150};

    // Built on first use from the stored settings, which it applies.
    static AppearanceSettings& Instance();
    // The next Instance() is read afresh. Tests only.
    static void ResetInstance();

    // The look goes back to 100 % and dark with it (the app's end, a test's).
    ~AppearanceSettings();
    AppearanceSettings(const AppearanceSettings&) = delete;
    AppearanceSettings& operator=(const AppearanceSettings&) = delete;

    int TextSizePercent() const { return _textSizePercent; }
    // One of TextSizes (others are ignored): applied, stored, then OnChange is raised.
    void SetTextSizePercent(int percent);
    widgets::ThemeId Theme() const { return _theme; }
    void SetTheme(widgets::ThemeId theme);

    engine::core::Event<> OnChange;

private:
    AppearanceSettings();
    static bool IsOffered(int percent);
    void Apply() const;
    static void Store(std::string_view key, int value);

    int _textSizePercent = 100;
    widgets::ThemeId _theme = widgets::ThemeId::Dark;
};

}  // namespace app
