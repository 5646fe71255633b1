#pragma once

#include "engine/scene/component.h"

namespace widgets {

// Fits a page's root into the screen's safe area and keeps twice a standard banner's height
// free at its bottom for the banner ad. Done when the component is created; later safe area
// changes alone are not followed, but a new screen size (a resized window) fits it again, since
// the anchors are fractions of the screen and the banner's share of it changes with the size.
class SaveZoneFitter : public engine::scene::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    void Fit();

    int _fittedWidth = 0;
    int _fittedHeight = 0;
};

}  // namespace widgets
