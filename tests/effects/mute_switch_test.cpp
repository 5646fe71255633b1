/*
 * Checks that the mute state, the listener's volume, the stored key and whatever displays the
 * state agree, whichever side changes first. A tap travels from the toggle to AudioMuteChanger and
 * from there to the volume, the settings and the followers; SetIsMute called from code comes back
 * to the toggle the other way. Followers get their sprites or texts after they are added, so the
 * tests fill in those fields and run a frame before looking at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/audio_mute_changer.h"
#include "effects/audio_toggle_button.h"
#include "effects/audio_toggle_button_look.h"
#include "effects/audio_toggle_button_template.h"
#include "effects/on_audio_mute_sprite_changer.h"
#include "effects/on_audio_mute_text_changer.h"
#include "effects_test.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "localization/now_language.h"
#include "localization/text_localization.h"
#include "widgets/ui_sprites.h"

namespace effects {
namespace {

using engine::core::LogLevel;
using engine::scene::SceneObject;
using localization::LanguageId;

class MuteSwitchTest : public testing::EffectsTest {
protected:
    // Two equal or missing sprites would let the picture checks pass in either state, so the
    // fixture insists on two different ones.
    MuteSwitchTest() : look(AudioToggleButtonLook::Packaged()) {
        EXPECT_TRUE(look.volumeOn && look.volumeOff && look.volumeOn != look.volumeOff);
    }
    // Runs before look and the base fixture are destroyed, as a derived destructor's body comes
    // first.
    ~MuteSwitchTest() override { widgets::UiSprites::Release(); }

    SceneObject& MakeSwitch() {
        return engine::scene::Instantiate(AudioToggleButtonTemplate::Build, page);
    }
    // This helper and the two after it dereference without a check: the row needs a Toggle on its
    // root and children named Icon and Label that hold an Image and a Text.
    static engine::ui::Toggle& ToggleOf(SceneObject& row) {
        return *row.GetComponent<engine::ui::Toggle>();
    }
    static engine::ui::Image& IconOf(SceneObject& row) {
        return *row.Find("Icon")->GetComponent<engine::ui::Image>();
    }
    static std::string LabelOf(SceneObject& row) {
        return row.Find("Label")->GetComponent<engine::ui::Text>()->GetText();
    }

    AudioToggleButtonLook look;
};

TEST_F(MuteSwitchTest, AStoredMuteShowsOnTheSwitchPictureAndLabelFromTheFirstFrame) {
    // Key and language are both set before the row exists, because the test is about what the row
    // picks up when it is built.
    settings->SetInt(AudioMuteChanger::IsMuteKey, 1);
    localization::NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    SceneObject& row = MakeSwitch();
    harness.RunFrame();

    EXPECT_FLOAT_EQ(engine::audio::AudioListener::Volume(), 0);
    EXPECT_TRUE(ToggleOf(row).IsOn());
    EXPECT_EQ(IconOf(row).Sprite(), look.volumeOff);
    EXPECT_EQ(LabelOf(row), "Звук выключен");
    // The label keeps following the language with the texts of the state it shows.
    localization::NowLanguage::Instance().SetLanguage(LanguageId::Spanish);
    // No frame runs after the change of language, so the label has to update within the
    // SetLanguage call.
    EXPECT_EQ(LabelOf(row), "Sonido desactivado");
}

TEST_F(MuteSwitchTest, TheSwitchMutesAtOnceAndEveryFollowerShowsTheNewState) {
    SceneObject& row = MakeSwitch();
    // A second picture and label elsewhere that follow the same state.
    SceneObject& otherIcon = SceneObject::Create("OtherIcon", page);
    // Neither of the extra objects accepts raycasts, so they cannot take the tap meant for the
    // switch.
    otherIcon.AddComponent<engine::ui::Image>().SetIsRaycastTarget(false);
    auto& iconChanger = otherIcon.AddComponent<OnAudioMuteSpriteChanger>();
    iconChanger.volumeOn = look.volumeOn;
    iconChanger.volumeOff = look.volumeOff;
    SceneObject& otherLabel = SceneObject::Create("OtherLabel", page);
    otherLabel.AddComponent<engine::ui::Text>().SetIsRaycastTarget(false);
    otherLabel.AddComponent<localization::TextLocalization>();
    auto& textChanger = otherLabel.AddComponent<OnAudioMuteTextChanger>();
    // These texts differ from the row's own, so a match below proves that this follower used its
    // own lists.
    textChanger.volumeOn = {{LanguageId::English, "on"}};
    textChanger.volumeOff = {{LanguageId::English, "off"}};
    harness.RunFrame();
    // A tap flips the switch, so the checks for a muted state only hold if it starts unmuted.
    ASSERT_FALSE(ToggleOf(row).IsOn());
    EXPECT_EQ(IconOf(row).Sprite(), look.volumeOn);
    EXPECT_EQ(LabelOf(row), "Sound on");

    // Toggle and state set each other, so an echo between them would show up as extra events. One
    // for the tap and one for SetIsMute(false) make the 2 expected at the end.
    int switchChanges = 0;
    ToggleOf(row).OnValueChanged().Subscribe([&](bool) { ++switchChanges; });
    ASSERT_TRUE(harness.TapObject(AudioToggleButtonTemplate::RootName));
    EXPECT_TRUE(AudioMuteChanger::Instance().IsMute());
    EXPECT_FLOAT_EQ(engine::audio::AudioListener::Volume(), 0);
    EXPECT_EQ(settings->GetInt(AudioMuteChanger::IsMuteKey), 1);
    EXPECT_EQ(IconOf(row).Sprite(), look.volumeOff);
    EXPECT_EQ(LabelOf(row), "Sound off");
    EXPECT_EQ(otherIcon.GetComponent<engine::ui::Image>()->Sprite(), look.volumeOff);
    EXPECT_EQ(otherLabel.GetComponent<engine::ui::Text>()->GetText(), "off");

    // State set from code moves the switch; the exchange stops after one step either way.
    AudioMuteChanger::Instance().SetIsMute(false);
    EXPECT_FALSE(ToggleOf(row).IsOn());
    EXPECT_EQ(settings->GetInt(AudioMuteChanger::IsMuteKey), 0);
    EXPECT_EQ(LabelOf(row), "Sound on");
    EXPECT_EQ(switchChanges, 2);
}

TEST_F(MuteSwitchTest, MisbuiltFollowersAreReportedAndNeverStopTheState) {
    engine::core::LogCapture log;
    SceneObject& bare = SceneObject::Create("Bare", page);
    bare.AddComponent<AudioToggleButton>();
    bare.AddComponent<OnAudioMuteSpriteChanger>();
    bare.AddComponent<OnAudioMuteTextChanger>();
    // The object has no toggle, image or text, so each of the three components logs one error as
    // it is added, before any frame runs.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);

    // A list that names a language twice leaves the label's texts as they were.
    SceneObject& label = SceneObject::Create("Label", page);
    label.AddComponent<engine::ui::Text>();
    label.AddComponent<localization::TextLocalization>();
    auto& changer = label.AddComponent<OnAudioMuteTextChanger>();
    changer.volumeOn = {{LanguageId::English, "on"}};
    changer.volumeOff = {{LanguageId::English, "off"}, {LanguageId::English, "off again"}};
    // The frame shows the valid volumeOn list first, which gives the label a text to keep.
    harness.RunFrame();

    // Muting selects volumeOff with its two English entries. That ends as one logged exception,
    // while the state still changes and the label keeps "on".
    AudioMuteChanger::Instance().SetIsMute(true);
    EXPECT_TRUE(AudioMuteChanger::Instance().IsMute());
    EXPECT_EQ(label.GetComponent<engine::ui::Text>()->GetText(), "on");
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "English"), 1u);
}

}  // namespace
}  // namespace effects
