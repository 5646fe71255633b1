#pragma once

#include "effects/audio_toggle_button_look.h"
#include "engine/scene/scene_object.h"

namespace effects {

// The mute switch, ready for a page's template: a panel "AudioToggleButton" carrying the
// toggle and the AudioToggleButton, with a picture "Icon" (OnAudioMuteSpriteChanger) and a
// label "Label" (TextLocalization, OnAudioMuteTextChanger) in it. Its rectangle is look.size
// at the parent's centre; the page moves it where it belongs. The whole row takes the tap.
struct AudioToggleButtonTemplate {
    static constexpr const char* RootName = "AudioToggleButton";

    // With the packaged look (AudioToggleButtonLook::Packaged); fits engine::scene::Template.
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
    // A template with another look.
    static engine::scene::Template Make(AudioToggleButtonLook look);
};

}  // namespace effects
