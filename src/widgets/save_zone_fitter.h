#pragma once

#include "engine/scene/component.h"

namespace widgets {

// Fits a page's root into the screen's safe area and keeps twice a standard banner's height
// free at its bottom for the banner ad. Done once, when the component is created; later safe
// area changes are not followed.
class SaveZoneFitter : public engine::scene::Component {
protected:
    void Awake() override;
};

}  // namespace widgets
