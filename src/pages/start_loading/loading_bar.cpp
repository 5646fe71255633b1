/*
 * Looks up the slider on its own object once, in Awake, and then drives it. Without a slider both
 * setters do nothing.
 */
#include "pages/start_loading/loading_bar.h"

#include "engine/ui/slider.h"

namespace pages::start_loading {

void LoadingBar::Awake() {
    _loadingBar = Object().GetComponent<engine::ui::Slider>();
}

void LoadingBar::UpdateLoadingBar(int32_t percentage) {
    if (engine::ui::Slider* slider = _loadingBar.Get()) {
        // Divided as float, so 45 gives 0.45. The percentage is not clamped here.
        slider->SetValue(static_cast<float>(percentage) / 100.0f);
    }
}

void LoadingBar::ToBaseValue() {
    if (engine::ui::Slider* slider = _loadingBar.Get()) {
        slider->SetValue(0);
    }
}

}  // namespace pages::start_loading
