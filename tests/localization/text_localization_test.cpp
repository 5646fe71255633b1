/*
 * Checks the component that fills the label on its own object with the text for the current
 * language. A text reaches the label at its first frame, on a language change, or when a test
 * calls SetTextToLanguage or SetTextToActualLanguage. Tests that depend on the first two run a
 * frame through the harness after MakeLabel. The fixture sets an empty store and an English device
 * before the scene is made, so a test starts in English whatever the last one chose.
 */
#include "localization/text_localization.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app_context.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "localization/now_language.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "support/engine_harness.h"

namespace localization {
namespace {

using engine::scene::SceneObject;

class TextLocalizationTest : public ::testing::Test {
protected:
    TextLocalizationTest() {
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        // Comes after the store is replaced: the language reads the store first and asks this
        // callback only when nothing is stored.
        NowLanguage::ResetInstance([] { return LanguageId::English; });
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    ~TextLocalizationTest() override {
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
    }

    // A 300-unit-wide label showing "before", with its localization on the same object.
    TextLocalization& MakeLabel(std::vector<LocalizedString> texts = {}) {
        SceneObject& object = SceneObject::Create("Label", canvas);
        object.Transform().SetSizeDelta({300, 10});
        object.AddComponent<engine::ui::Text>().SetText("before");
        // A list naming a language twice is logged when given here, whereas SetLocales throws for
        // it.
        return object.AddComponent<TextLocalization>(std::move(texts));
    }
    static std::string Shown(TextLocalization& localization) {
        return localization.Text()->GetText();
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    SceneObject* canvas = nullptr;
};

TEST_F(TextLocalizationTest, TheCurrentLanguageIsShownElseEnglishElseTheLabelKeepsItsText) {
    const std::vector<LocalizedString> russianAndEnglish = {{LanguageId::Russian, "Привет"},
                                                            {LanguageId::English, "Hello"}};
    const std::vector<LocalizedString> russianOnly = {{LanguageId::Russian, "Привет"}};
    // Spanish is in neither list: with an English text present the label shows "Hello", with
    // Russian alone it keeps "before".
    const struct {
        const std::vector<LocalizedString>* texts;
        LanguageId language;
        const char* expected;
    } cases[] = {
        {&russianAndEnglish, LanguageId::Russian, "Привет"},
        {&russianAndEnglish, LanguageId::Spanish, "Hello"},
        {&russianAndEnglish, LanguageId::English, "Hello"},
        {&russianOnly, LanguageId::Spanish, "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.language)) + " → " + c.expected);
        // A new label for each case, since a reused one would show the last case's text instead of
        // "before".
        TextLocalization& label = MakeLabel(*c.texts);
        label.SetTextToLanguage(c.language);
        EXPECT_EQ(Shown(label), c.expected);
    }
}

TEST_F(TextLocalizationTest, FromItsFirstFrameTheLabelFollowsEveryLanguageChange) {
    // Changed before the label exists, so no event can bring the Russian text; the first frame has
    // to read the current language.
    NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    TextLocalization& label =
        MakeLabel({{LanguageId::English, "Download"}, {LanguageId::Russian, "Скачать"}});
    EXPECT_EQ(Shown(label), "before");  // nothing shown before its first frame
    harness.RunFrame();
    EXPECT_EQ(Shown(label), "Скачать");
    // The label has no Portuguese text, so the event brings the English one.
    NowLanguage::Instance().SetLanguage(LanguageId::Portuguese);
    EXPECT_EQ(Shown(label), "Download");

    // A hidden label follows as well (pooled page elements wait hidden).
    label.Object().SetActive(false);
    NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    EXPECT_EQ(Shown(label), "Скачать");
}

TEST_F(TextLocalizationTest, NewLocalesShowOnlyWhenAskedAndClearingEmptiesTheLabel) {
    TextLocalization& label = MakeLabel({{LanguageId::English, "Old"}});
    harness.RunFrame();
    label.SetLocales({{LanguageId::English, "New"}});
    EXPECT_EQ(Shown(label), "Old");
    label.SetTextToActualLanguage();
    EXPECT_EQ(Shown(label), "New");

    // A list naming a language twice is refused and the texts stay.
    EXPECT_THROW(label.SetLocales({{LanguageId::Spanish, "a"}, {LanguageId::Spanish, "b"}}),
                 std::invalid_argument);
    EXPECT_EQ(label.LocalizedTexts().at(LanguageId::English), "New");

    // Clearing empties the label at once. The later call finds no text to show and leaves the
    // label as it is, which is now empty.
    label.ClearLocales();
    EXPECT_EQ(Shown(label), "");
    EXPECT_TRUE(label.LocalizedTexts().empty());
    label.SetTextToActualLanguage();
    EXPECT_EQ(Shown(label), "");
}

TEST_F(TextLocalizationTest, TheLabelIsAsTallAsItsTextAfterEachChange) {
    std::string longText;
    // Forty times five characters make 200, enough to wrap over several lines at a width of 300.
    for (int i = 0; i < 40; ++i) {
        longText += "word ";
    }
    TextLocalization& label =
        MakeLabel({{LanguageId::English, "One line"}, {LanguageId::Russian, longText}});
    engine::ui::Text& text = *label.Text();
    label.SetTextToLanguage(LanguageId::English);
    // No frame runs between the call and this read, so the new height has to be in place when the
    // call returns.
    float oneLine = text.Transform().Rect().height;
    EXPECT_FLOAT_EQ(oneLine, text.PreferredSize("One line", 300).y);
    label.SetTextToLanguage(LanguageId::Russian);
    EXPECT_FLOAT_EQ(text.Transform().Rect().height, text.PreferredSize(longText, 300).y);
    // Without this, a PreferredSize that took no account of wrapping could still agree with the
    // label's height.
    EXPECT_GT(text.Transform().Rect().height, 3 * oneLine);
}

TEST_F(TextLocalizationTest, ADestroyedLabelNoLongerListensToTheLanguage) {
    NowLanguage& now = NowLanguage::Instance();
    // Compared with a starting count, because other handlers may be subscribed already.
    size_t before = now.OnLanguageChange.Count();
    TextLocalization& label = MakeLabel({{LanguageId::English, "Hello"}});
    harness.RunFrame();
    EXPECT_TRUE(label.IsSubscribed());
    EXPECT_EQ(now.OnLanguageChange.Count(), before + 1);

    engine::scene::Destroy(label.Object());
    harness.RunFrame();
    EXPECT_EQ(now.OnLanguageChange.Count(), before);
    now.SetLanguage(LanguageId::Spanish);  // must not reach the destroyed label
}

TEST_F(TextLocalizationTest, ATemplateListNamingALanguageTwiceIsLoggedAndLeavesNoTexts) {
    engine::core::LogCapture log;
    TextLocalization& label = MakeLabel(
        {{LanguageId::English, "a"}, {LanguageId::Russian, "b"}, {LanguageId::English, "c"}});
    // The whole list is dropped, not just the repeated language: Russian has no text either.
    EXPECT_TRUE(label.LocalizedTexts().empty());
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "English (10)"), 1u);
}

}  // namespace
}  // namespace localization
