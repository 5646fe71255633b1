/*
 * Checks the two JSON formats that drive the pages: animation sets and page texts. Inline JSON
 * goes through Parse to pin down single rules and refusals, while the packaged files go through
 * Load to prove that the shipped data keeps those rules. The packaged tests find their files under
 * ADDON_ASSETS_DIR, which must be set before they run. The animation tests build one set named S
 * from a show and a hide part, usually a good part beside the one under test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "app/page_animation_settings.h"
#include "app/page_texts.h"
#include "engine/core/log.h"

namespace app {
namespace {

using localization::LanguageId;

std::filesystem::path AssetsDir() {
    return std::getenv("ADDON_ASSETS_DIR");
}

// Only kind gets quotes here; show and hide are pasted in as they are, so each must already be a
// complete JSON value. The fixed name S is why the expected messages below begin with "S.".
std::string Set(const std::string& kind, const std::string& show, const std::string& hide) {
    return R"({"S": {"kind": ")" + kind + R"(", "show": )" + show + R"(, "hide": )" + hide + "}}";
}

const std::string kSlide =
    R"({"start": [1080, 0], "end": [0, 0], "duration": 0.3, "xCurve": "EaseInOut", "yCurve": "Linear"})";
// The opacity counterpart of kSlide: start and end are single numbers, and one curve replaces the
// curve per axis.
const std::string kFade = R"({"start": 0, "end": 1, "duration": 0.2, "curve": "Linear"})";

TEST(PageAnimationSettingsTest, PackagedSetsHaveUsableShowAndHideParts) {
    PageAnimationSettings settings =
        PageAnimationSettings::Load(AssetsDir() / "settings" / "animations.json");

    const AnchoredPositionAnimationParameters& slide = settings.AnchoredPosition("SimplePage");
    EXPECT_EQ(slide.showAnimationParameters.AnimationStartPosition(),
              engine::math::Vector2(1080, 0));
    // The hide must end where a reused container's show can begin: off screen.
    EXPECT_GE(std::abs(slide.hideAnimationParameters.AnimationEndPosition().x), 1080);
    EXPECT_GT(slide.showAnimationParameters.Duration(), 0);
    // Eased curves still arrive: the value at the curve's end is the whole way.
    const auto& x = slide.showAnimationParameters.AnimationXPositionCurve();
    // Read at the curve's own last key, not at 1 or at the duration, since a key list may end
    // elsewhere: the one in the next test ends at 2.
    EXPECT_NEAR(x.Evaluate(x.LastKeyTime()), 1, 1e-5);

    const CanvasGroupAnimationParametes& fade = settings.CanvasGroup("OverlayPage");
    EXPECT_FLOAT_EQ(fade.showAnimationParameters.AnimationStartAlpha(), 0);
    EXPECT_FLOAT_EQ(fade.showAnimationParameters.AnimationEndAlpha(), 1);
    // SimplePage exists, but as a position set; asking for it as the other kind throws.
    EXPECT_THROW(settings.CanvasGroup("SimplePage"), std::out_of_range);
}

// Each key is four numbers, time first and value second: [2, 1, 0, 0] makes the last key time 2,
// and [0.5, 0.8, 1, 1] gives 0.8 at 0.5.
TEST(PageAnimationSettingsTest, KeyListsBecomeCurves) {
    std::string show =
        R"({"start": [0, -1920], "end": [0, 0], "duration": 0.5, "xCurve": "Linear",
            "yCurve": [[0, 0, 0, 0], [0.5, 0.8, 1, 1], [2, 1, 0, 0]]})";
    PageAnimationSettings settings =
        PageAnimationSettings::Parse(Set("AnchoredPosition", show, kSlide), "test");
    const auto& y =
        settings.AnchoredPosition("S").showAnimationParameters.AnimationYPositionCurve();
    ASSERT_EQ(y.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(y.LastKeyTime(), 2);
    EXPECT_FLOAT_EQ(y.Evaluate(0.5f), 0.8f);
}

TEST(PageAnimationSettingsTest, BrokenSetsAreRefusedNamingTheMember) {
    struct Case {
        std::string json;
        std::string fragment;
    };
    const std::string sameEnds =
        R"({"start": [0, 0], "end": [0, 0], "duration": 0.3, "xCurve": "Linear", "yCurve": "Linear"})";
    const std::string zeroDuration =
        R"({"start": [1, 0], "end": [0, 0], "duration": 0, "xCurve": "Linear", "yCurve": "Linear"})";
    const std::string badCurve =
        R"({"start": [1, 0], "end": [0, 0], "duration": 1, "xCurve": "Bouncy", "yCurve": "Linear"})";
    // Keys of two numbers instead of four are refused.
    const std::string shortKey =
        R"({"start": [1, 0], "end": [0, 0], "duration": 1, "xCurve": [[0, 0], [1, 1]], "yCurve": "Linear"})";
    const std::string noEnd =
        R"({"start": [1, 0], "duration": 1, "xCurve": "Linear", "yCurve": "Linear"})";
    const std::string sameAlpha = R"({"start": 1, "end": 1, "duration": 0.2, "curve": "Linear"})";
    const std::string bigAlpha = R"({"start": 0, "end": 2, "duration": 0.2, "curve": "Linear"})";
    // Each row breaks one thing and pairs it with the text the message must hold, mostly the path
    // of the member at fault.
    for (const Case& c : {
             Case{"[1, 2]", "expected an object"},
             Case{"{", "not valid JSON"},
             Case{Set("Spin", kSlide, kSlide), "S.kind"},
             Case{Set("AnchoredPosition", sameEnds, kSlide), "S.show: start and end must differ"},
             Case{Set("AnchoredPosition", kSlide, zeroDuration), "S.hide.duration"},
             Case{Set("AnchoredPosition", badCurve, kSlide), "S.show.xCurve: unknown curve"},
             Case{Set("AnchoredPosition", shortKey, kSlide), "S.show.xCurve"},
             Case{Set("AnchoredPosition", noEnd, kSlide), "S.show.end: missing"},
             Case{Set("CanvasGroup", sameAlpha, kFade), "S.show: start and end must differ"},
             Case{Set("CanvasGroup", kFade, bigAlpha), "S.hide: opacities"},
         }) {
        // A plain EXPECT_THROW would not look at the message. ADD_FAILURE does not throw, so a
        // wrongly accepted set is recorded and the remaining rows still run.
        try {
            PageAnimationSettings::Parse(c.json, "animations.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("animations.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

TEST(PageTextsTest, ALanguageWithoutItsOwnTextFallsBackToEnglish) {
    PageTexts texts = PageTexts::Parse(
        R"({"Hello": {"English": "Hello", "Russian": "Привет"}, "Only": {"Spanish": "Solo"}})",
        "test");
    EXPECT_EQ(texts.Text("Hello", LanguageId::Russian), "Привет");
    EXPECT_EQ(texts.Text("Hello", LanguageId::Portuguese), "Hello");
    // With neither Russian nor English the answer is empty; the Spanish text is not borrowed.
    EXPECT_EQ(texts.Text("Only", LanguageId::Russian), "");
    // Texts lists just the entries written in the JSON, with no fallback filled in.
    EXPECT_EQ(texts.Texts("Hello").size(), 2u);

    engine::core::LogCapture log;
    EXPECT_TRUE(texts.Texts("Missing").empty());
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "Missing"), 1u);
}

TEST(PageTextsTest, BrokenTextFilesAreRefused) {
    // In turn: a root that is no object, a key without a language map, an unknown language, and a
    // text that is not a string.
    for (const char* json :
         {R"([])", R"({"A": "text"})", R"({"A": {"Klingon": "x"}})", R"({"A": {"English": 5}})"}) {
        EXPECT_THROW(PageTexts::Parse(json, "texts.json"), std::runtime_error) << json;
    }
}

// Every text of our pages exists in the four languages of the app, none of them empty.
TEST(PageTextsTest, PackagedPageTextsCoverTheFourLanguages) {
    const std::set<LanguageId> languages = {LanguageId::English, LanguageId::Russian,
                                            LanguageId::Portuguese, LanguageId::Spanish};
    // Listed by hand: another text file is covered only once its name is added here.
    for (const char* name : {"start_loading", "main_menu", "downloads"}) {
        PageTexts texts = PageTexts::Load(AssetsDir() / "texts" / (std::string(name) + ".json"));
        // Without this, a file with no keys would pass, as the loop below would check nothing.
        ASSERT_FALSE(texts.Keys().empty()) << name;
        for (const std::string& key : texts.Keys()) {
            std::set<LanguageId> found;
            for (const auto& entry : texts.Texts(key)) {
                EXPECT_FALSE(entry.Item.empty()) << name << "." << key;
                found.insert(entry.Language);
            }
            // Comparing whole sets catches an extra language as well as a missing one.
            EXPECT_EQ(found, languages) << name << "." << key;
        }
    }
}

}  // namespace
}  // namespace app
