#pragma once

#include <vector>

#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "localization/localized_string.h"

namespace effects {

// The pictures, texts and size of the mute switch. Sizes are interface units of the reference
// canvas (widgets::PageStyle); colours are the app's.
struct AudioToggleButtonLook {
    engine::render::SpritePtr background;  // nine-slice; null draws a plain panel
    engine::render::SpritePtr volumeOn;
    engine::render::SpritePtr volumeOff;
    std::vector<localization::LocalizedString> volumeOnTexts;
    std::vector<localization::LocalizedString> volumeOffTexts;
    engine::math::Vector2 size{560, 128};

    // The packaged ones: the UI pictures "panel", "icon_speaker_on" and "icon_speaker_off",
    // the texts "VolumeOn" and "VolumeOff" of the texts asset "texts/sound_switch.json".
    static AudioToggleButtonLook Packaged();
};

}  // namespace effects
