#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace engine::ui {
class Slider;
}

namespace pages::start_loading {

// The start loading page's progress bar: a slider 0..1 on the same object.
class LoadingBar : public engine::scene::Component {
public:
    // slider value = percentage / 100.
    void UpdateLoadingBar(int32_t percentage);
    void ToBaseValue();
    engine::ui::Slider* Slider() const { return _loadingBar.Get(); }

protected:
    void Awake() override;

private:
    engine::scene::ObjectRef<engine::ui::Slider> _loadingBar;
};

}  // namespace pages::start_loading
