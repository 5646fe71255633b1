/*
 * Fills the mute switch's look from the packaged sprites and texts; the size is not set here, so
 * it keeps its default of 560 by 128.
 */
#include "effects/audio_toggle_button_look.h"

#include "app/page_texts.h"
#include "widgets/ui_sprites.h"

namespace effects {

AudioToggleButtonLook AudioToggleButtonLook::Packaged() {
    AudioToggleButtonLook look;
    look.background = widgets::UiSprites::Get("panel");
    look.volumeOn = widgets::UiSprites::Get("icon_speaker_on");
    look.volumeOff = widgets::UiSprites::Get("icon_speaker_off");
    const app::PageTexts& texts = app::PageTexts::Packaged("sound_switch");
    look.volumeOnTexts = texts.Texts("VolumeOn");
    look.volumeOffTexts = texts.Texts("VolumeOff");
    return look;
}

}  // namespace effects
