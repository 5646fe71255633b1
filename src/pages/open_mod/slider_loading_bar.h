#pragma once

#include <cstdint>

#include "engine/scene/object_ref.h"
#include "engine/ui/slider.h"

namespace pages::open_mod {

// The open-mod page's progress bar over a slider whose range is 0 to 1.
class SliderLoadingBar {
public:
    explicit SliderLoadingBar(engine::ui::Slider& slider) : _slider(&slider) {}

    // The slider's value becomes progressInPercents / 100.
    void SetLoadingBarProgres(int32_t progressInPercents);

    engine::ui::Slider* Slider() const { return _slider.Get(); }

private:
    engine::scene::ObjectRef<engine::ui::Slider> _slider;
};

}  // namespace pages::open_mod
