/*
 * Checks how the chosen text size and theme travel between the stored settings, the
 * AppearanceSettings singleton and the engine's global Appearance. The singleton reads the store
 * when it is first asked for and applies what it finds, so a test fills the store before calling
 * Instance. Resetting the singleton while keeping the store plays the part of a new run of the
 * app.
 */
#include "app/appearance_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/app_context.h"
#include "engine/ui/appearance.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "widgets/page_style.h"

namespace app {
namespace {

using platform::storage::MemoryStoredSettings;
using platform::storage::StoredSettings;
using widgets::PageStyle;
using widgets::ThemeId;

// A store that fails every write, as a full or read-only disk would.
class FailingStoredSettings : public MemoryStoredSettings {
public:
    // Only integer writes fail; reads still behave like an empty store. Both settings are stored
    // as integers, so each setter meets this exception.
    void SetInt(std::string_view, int32_t) override { throw std::runtime_error("disk full"); }
};

class AppearanceSettingsTest : public ::testing::Test {
protected:
    AppearanceSettingsTest() { Fresh(std::make_unique<MemoryStoredSettings>()); }
    // Runs before the members are destroyed, so the singleton is reset while appContext still
    // lives.
    ~AppearanceSettingsTest() override { AppearanceSettings::ResetInstance(); }

    // Starts over with the given store. The singleton goes first so that the next Instance reads
    // the new store, and the raw pointer is taken before the move leaves the unique_ptr empty.
    // That pointer holds until the store is replaced again.
    void Fresh(std::unique_ptr<MemoryStoredSettings> store) {
        AppearanceSettings::ResetInstance();
        settings = store.get();
        StoredSettings::SetInstance(std::move(store));
    }

    engine::core::AppContext appContext;
    MemoryStoredSettings* settings = nullptr;
};

TEST_F(AppearanceSettingsTest, WhatWasStoredIsReadBackAndApplied) {
    // Stored values that are not offered fall back to the defaults: 130 reads as 100 % and theme 7
    // as Dark. The text scale follows the accepted percentage, so 125 gives 1.25.
    const struct {
        const char* what;
        std::optional<int> textSize;
        std::optional<int> theme;
        int percent;
        ThemeId readTheme;
    } cases[] = {
        {"a first run", std::nullopt, std::nullopt, 100, ThemeId::Dark},
        {"125 % and light", 125, 1, 125, ThemeId::Light},
        {"150 % and dark", 150, 0, 150, ThemeId::Dark},
        {"a size not offered", 130, std::nullopt, 100, ThemeId::Dark},
        {"an unknown theme", std::nullopt, 7, 100, ThemeId::Dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(std::make_unique<MemoryStoredSettings>());
        if (c.textSize) {
            settings->SetInt(AppearanceSettings::TextSizeKey, *c.textSize);
        }
        if (c.theme) {
            settings->SetInt(AppearanceSettings::ThemeKey, *c.theme);
        }
        AppearanceSettings& read = AppearanceSettings::Instance();
        EXPECT_EQ(read.TextSizePercent(), c.percent);
        EXPECT_EQ(read.Theme(), c.readTheme);
        EXPECT_FLOAT_EQ(engine::ui::Appearance::TextScale(), c.percent / 100.0f);
        EXPECT_EQ(engine::ui::Appearance::Mapped(PageStyle::Background),
                  widgets::Theme::Of(c.readTheme).background);
    }
}

TEST_F(AppearanceSettingsTest, AChoiceIsAppliedStoredAndToldOnce) {
    AppearanceSettings& appearance = AppearanceSettings::Instance();
    int changes = 0;
    appearance.OnChange.Subscribe([&] { ++changes; });

    appearance.SetTextSizePercent(150);
    appearance.SetTheme(ThemeId::Light);
    // Two setters, two notifications: each accepted change is told separately.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(settings->GetInt(AppearanceSettings::TextSizeKey), 150);
    EXPECT_EQ(settings->GetInt(AppearanceSettings::ThemeKey), 1);
    EXPECT_FLOAT_EQ(engine::ui::Appearance::TextScale(), 1.5f);
    EXPECT_EQ(engine::ui::Appearance::Mapped(PageStyle::Text), PageStyle::Light.text);

    // The same value again, or a size not offered: nothing changes and nothing is told.
    appearance.SetTextSizePercent(150);
    // 175 is not an offered size, so it is ignored and 150 stays, rather than being rounded to a
    // neighbour.
    appearance.SetTextSizePercent(175);
    appearance.SetTheme(ThemeId::Light);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(appearance.TextSizePercent(), 150);

    // The next run reads them back.
    AppearanceSettings::ResetInstance();
    // Resetting also puts the engine's scale back to 1, so the 1.5 seen below can only come from
    // reading the store again.
    EXPECT_FLOAT_EQ(engine::ui::Appearance::TextScale(), 1);
    EXPECT_EQ(AppearanceSettings::Instance().TextSizePercent(), 150);
    EXPECT_EQ(AppearanceSettings::Instance().Theme(), ThemeId::Light);
    EXPECT_FLOAT_EQ(engine::ui::Appearance::TextScale(), 1.5f);
}

TEST_F(AppearanceSettingsTest, AStoreThatCannotBeWrittenStillChangesTheLookForThisRun) {
    // The setters must swallow the write error: an exception getting out would fail the test
    // before the checks.
    Fresh(std::make_unique<FailingStoredSettings>());
    AppearanceSettings& appearance = AppearanceSettings::Instance();
    appearance.SetTextSizePercent(125);
    appearance.SetTheme(ThemeId::Light);
    EXPECT_EQ(appearance.TextSizePercent(), 125);
    EXPECT_FLOAT_EQ(engine::ui::Appearance::TextScale(), 1.25f);
    EXPECT_EQ(engine::ui::Appearance::Mapped(PageStyle::Panel), PageStyle::Light.panel);
}

}  // namespace
}  // namespace app
