/*
 * Turns a whole percentage into the slider's 0 to 1 value, doing nothing when the slider is gone.
 */
#include "pages/open_mod/slider_loading_bar.h"

namespace pages::open_mod {

void SliderLoadingBar::SetLoadingBarProgres(int32_t progressInPercents) {
    if (engine::ui::Slider* slider = _slider.Get()) {
        // The cast comes before the division, so 45 gives 0.45; integer division would give 0.
        slider->SetValue(static_cast<float>(progressInPercents) / 100.0f);
    }
}

}  // namespace pages::open_mod
