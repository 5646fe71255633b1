/*
 * Checks the two language pickers, one listing names and one listing pictures, together with the
 * language state they share. Each picker sits on the same scene object as an ordinary Dropdown and
 * fills its options. A pick goes from the Dropdown to NowLanguage, which stores it, and from there
 * to the labels and the other picker, so a change made anywhere shows everywhere. The fixture
 * installs an in-memory settings store and resets the language to English before each test builds
 * its own widgets on a common canvas.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app_context.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localization/language_sprite_dropdown.h"
#include "localization/language_text_dropdown.h"
#include "localization/now_language.h"
#include "localization/text_localization.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "support/engine_harness.h"

namespace localization {
namespace {

using engine::scene::SceneObject;
using ::testing::ElementsAre;

// Holds a fresh engine, settings store and canvas for each test. Members are built in declaration
// order before the constructor body runs and destroyed in reverse, so appContext must stay first:
// the instances set in the body need it, and it has to outlast the harness.
class LanguageDropdownTest : public ::testing::Test {
protected:
    LanguageDropdownTest() {
        auto settings = std::make_unique<platform::storage::MemoryStoredSettings>();
        // The raw pointer is taken before ownership moves into StoredSettings. It lets a test read
        // what was stored, and it is valid only as long as that instance is installed.
        stored = settings.get();
        platform::storage::StoredSettings::SetInstance(std::move(settings));
        // The callback supplies the starting language. With an empty store every test begins in
        // English, whatever the machine's own language is.
        NowLanguage::ResetInstance([] { return LanguageId::English; });
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
    }
    ~LanguageDropdownTest() override {
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
    }

    // A dropdown field with a caption label and picture, as page templates make one.
    engine::ui::Dropdown& MakeDropdown(const std::string& name, float top) {
        SceneObject& field = SceneObject::Create(name, canvas);
        // Anchor and pivot are both at the top centre, so `top` is the distance from the canvas's
        // upper edge to the field's. The default 100 covers 100 to 220 and the picture field's 400
        // covers 400 to 520, so the two fields do not overlap.
        field.Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
        field.Transform().SetPivot({0.5f, 1});
        field.Transform().SetAnchoredPosition({0, -top});
        field.Transform().SetSizeDelta({600, 120});
        auto& background = field.AddComponent<engine::ui::Image>();
        auto& dropdown = field.AddComponent<engine::ui::Dropdown>();
        dropdown.SetTargetGraphic(&background);
        SceneObject& caption = SceneObject::Create("Label", &field);
        dropdown.SetCaptionText(&caption.AddComponent<engine::ui::Text>());
        SceneObject& flag = SceneObject::Create("Flag", &field);
        dropdown.SetCaptionImage(&flag.AddComponent<engine::ui::Image>());
        return dropdown;
    }
    LanguageTextDropdown& MakeTextDropdown(float top = 100) {
        // The language component is added last, when the Dropdown on the same object already has
        // its caption label and picture.
        return MakeDropdown("TextDropdown", top).Object().AddComponent<LanguageTextDropdown>();
    }
    LanguageSpriteDropdown& MakeSpriteDropdown(std::vector<LocalizedSprite> sprites,
                                               float top = 400) {
        return MakeDropdown("SpriteDropdown", top)
            .Object()
            .AddComponent<LanguageSpriteDropdown>(std::move(sprites));
    }
    // One plain picture per language, told apart by colour.
    static engine::render::SpritePtr Picture(uint8_t red) {
        return engine::render::Sprite::FromTexture(
            engine::render::Texture::Solid(6, 4, red, 0, 0, 255));
    }
    // The order matches the selectable languages, so the indexes are 0 English, 1 Russian, 2
    // Portuguese and 3 Spanish; the tests below rely on these numbers.
    std::vector<LocalizedSprite> Flags() const {
        return {{LanguageId::English, english},
                {LanguageId::Russian, russian},
                {LanguageId::Portuguese, portuguese},
                {LanguageId::Spanish, spanish}};
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    platform::storage::MemoryStoredSettings* stored = nullptr;
    SceneObject* canvas = nullptr;
    engine::render::SpritePtr english = Picture(10);
    engine::render::SpritePtr russian = Picture(30);
    engine::render::SpritePtr portuguese = Picture(28);
    engine::render::SpritePtr spanish = Picture(34);
};

TEST_F(LanguageDropdownTest, TheTextDropdownListsTheSelectableLanguagesByTheirOwnNames) {
    // Set before the dropdown exists, so its first selection has to come from the current language
    // and not from a change notice.
    NowLanguage::Instance().SetLanguage(LanguageId::Spanish);
    LanguageTextDropdown& languages = MakeTextDropdown();
    std::vector<std::string> names;
    // The options are read before any frame has run: they must be there as soon as the component
    // is added.
    for (const auto& option : languages.Dropdown()->Options()) {
        names.push_back(option.text);
    }
    EXPECT_THAT(names, ElementsAre("English", "Русский", "Português", "Español"));

    harness.RunFrame();

    EXPECT_EQ(languages.Dropdown()->Value(), 3);
    EXPECT_EQ(languages.Dropdown()->CaptionText()->GetText(), "Español");
    // Showing the first selection must not count as a pick. A dropdown that passed through its
    // default index 0 and reported it would have switched the language to English.
    EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Spanish);
}

TEST_F(LanguageDropdownTest, PickingRussianSetsAndStoresItAndLabelsFollowInTheSameFrame) {
    LanguageTextDropdown& languages = MakeTextDropdown();
    SceneObject& labelObject = SceneObject::Create("Greeting", canvas);
    labelObject.Transform().SetSizeDelta({400, 60});
    labelObject.AddComponent<engine::ui::Text>();
    labelObject.AddComponent<TextLocalization>(std::vector<LocalizedString>{
        {LanguageId::English, "Hello"}, {LanguageId::Russian, "Привет"}});
    // One frame before the taps lets the label take its English text, so the later change to
    // Russian is visible as a change.
    harness.RunFrame();
    ASSERT_EQ(labelObject.GetComponent<engine::ui::Text>()->GetText(), "Hello");

    // The user's way: open the list, tap the second item; one frame each.
    ASSERT_TRUE(harness.TapObject("TextDropdown"));
    ASSERT_TRUE(languages.Dropdown()->IsExpanded());
    // Item names count from zero, so "Item 1" is the second entry, Russian.
    ASSERT_TRUE(harness.TapObject("Item 1"));

    EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Russian);
    // The literal 30 pins the number written under "Language". Renumbering LanguageId would make
    // choices saved earlier mean another language.
    EXPECT_EQ(stored->GetInt("Language"), 30);
    EXPECT_EQ(labelObject.GetComponent<engine::ui::Text>()->GetText(), "Привет");
    EXPECT_EQ(languages.Dropdown()->Value(), 1);
}

TEST_F(LanguageDropdownTest, APickInOneDropdownMovesTheSelectionOfTheOther) {
    LanguageTextDropdown& byName = MakeTextDropdown();
    LanguageSpriteDropdown& byFlag = MakeSpriteDropdown(Flags());
    harness.RunFrame();
    ASSERT_EQ(byFlag.Dropdown()->Value(), 0);

    // No frame is run from here to the end of the test: SetValue must carry the change through
    // NowLanguage to the other dropdown before it returns. Index 2 is Portuguese in both lists.
    byName.Dropdown()->SetValue(2);
    EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Portuguese);
    EXPECT_EQ(byFlag.Dropdown()->Value(), 2);
    EXPECT_EQ(byFlag.Dropdown()->CaptionImage()->Sprite(), portuguese);

    // The same route in the opposite direction, which also shows that being moved by the other
    // dropdown left this one able to pick.
    byFlag.Dropdown()->SetValue(3);
    EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Spanish);
    EXPECT_EQ(byName.Dropdown()->Value(), 3);
    // A language changed elsewhere moves both.
    NowLanguage::Instance().SetLanguage(LanguageId::English);
    EXPECT_EQ(byName.Dropdown()->Value(), 0);
    EXPECT_EQ(byFlag.Dropdown()->Value(), 0);
}

TEST_F(LanguageDropdownTest, ThePictureDropdownShowsOnlyEachLanguagesPictureInOrder) {
    // The list's own order does not matter: the selectable languages' order does.
    LanguageSpriteDropdown& byFlag = MakeSpriteDropdown({{LanguageId::Spanish, spanish},
                                                         {LanguageId::German, Picture(15)},
                                                         {LanguageId::Russian, russian},
                                                         {LanguageId::English, english},
                                                         {LanguageId::Portuguese, portuguese}});
    std::vector<engine::render::SpritePtr> pictures;
    for (const auto& option : byFlag.Dropdown()->Options()) {
        EXPECT_EQ(option.text, "");
        pictures.push_back(option.image);
    }
    // German has a picture but is not selectable, so it is dropped without a fault, and Spanish
    // moves from first in the input to last.
    EXPECT_THAT(pictures, ElementsAre(english, russian, portuguese, spanish));
}

TEST_F(LanguageDropdownTest, AFaultyPictureListIsLoggedAndKeepsOnlyTheOptionsBeforeTheFault) {
    // `options` is the number of entries left after the fault. With Portuguese missing, English
    // and Russian are added and the work stops at the third language, leaving 2 although Spanish
    // has a picture. With Russian given twice the result is 0, not 1, so the duplicate is found
    // before even English is added.
    const struct {
        const char* what;
        std::vector<LocalizedSprite> sprites;
        const char* fault;
        size_t options;
    } cases[] = {
        {"Portuguese missing",
         {{LanguageId::English, english},
          {LanguageId::Russian, russian},
          {LanguageId::Spanish, spanish}},
         "no picture for Portuguese",
         2},
        {"Russian twice",
         {{LanguageId::English, english},
          {LanguageId::Russian, russian},
          {LanguageId::Russian, portuguese}},
         "names Russian twice",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the count of exactly one message from including the
        // case before.
        engine::core::LogCapture log;
        // The fault does not escape to the caller: adding the component returns normally, and the
        // log entry at Exception level is the only report.
        LanguageSpriteDropdown& byFlag = MakeSpriteDropdown(c.sprites);
        EXPECT_EQ(byFlag.Dropdown()->Options().size(), c.options);
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, c.fault), 1u);
        // Both cases create a field with the same object name, so this one is destroyed, and a
        // frame run, before the next is made.
        byFlag.Object().Destroy();
        harness.RunFrame();
    }
}

TEST_F(LanguageDropdownTest, TheFixedNamesAndTheRangeOfPicks) {
    // The names cover more languages than the four the dropdown offers, because LanguageName is a
    // fixed table independent of the selectable list.
    const std::pair<LanguageId, const char*> names[] = {
        {LanguageId::English, "English"},      {LanguageId::Russian, "Русский"},
        {LanguageId::Portuguese, "Português"}, {LanguageId::Indonesian, "Bahasa Indonesia"},
        {LanguageId::French, "Français"},      {LanguageId::German, "Deutsch"},
        {LanguageId::Polish, "Polska"},        {LanguageId::Spanish, "Español"},
        {LanguageId::Italian, "Italiano"},
    };
    for (const auto& [language, name] : names) {
        EXPECT_EQ(LanguageTextDropdown::LanguageName(language), name);
    }
    // A language without an entry in the table is an error, not an empty or substitute name.
    EXPECT_THROW(LanguageTextDropdown::LanguageName(LanguageId::Thai), std::invalid_argument);

    LanguageTextDropdown& byName = MakeTextDropdown();
    LanguageSpriteDropdown& byFlag = MakeSpriteDropdown(Flags());
    // SetLanguage takes an option index, not a LanguageId. Four options make 0 to 3 valid, so 4
    // and -1 are the nearest values outside the range on either side.
    EXPECT_THROW(byName.SetLanguage(4), std::out_of_range);
    EXPECT_THROW(byFlag.SetLanguage(-1), std::out_of_range);
    // The range is checked before anything is changed, so a rejected index leaves the language as
    // it was.
    EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::English);
}

}  // namespace
}  // namespace localization
