#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_object.h"

namespace tools::engine_gallery {

// The gallery: one canvas with a header and a scrolling page that shows every widget, each
// with a name that automation and tests can find:
//   DemoButton → ClickCount ("Clicks: N"), DisabledButton, DemoToggle (tap sound on or off) →
//   ToggleState, DemoSlider (the listener's volume) → SliderValue, LanguageDropdown →
//   LanguageSample and LongText (with a link → LinkResult), Panel with FillBar, Spinner,
//   HorizontalScroll, VerticalScroll, and TapParticles bursting (with the tap sound) wherever the
//   pointer goes down.
class GalleryPage {
public:
    // Builds the page as a new root; returns the canvas's object.
    static engine::scene::SceneObject& Build(const engine::render::SpriteLibrary& sprites,
                                             engine::audio::AudioClipPtr tapSound = nullptr);
};

}  // namespace tools::engine_gallery
