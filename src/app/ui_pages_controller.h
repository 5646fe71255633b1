#pragma once

#include "engine/scene/component.h"

namespace app {

// Turns the back key into OnEscape of the main stack's last page: only when the key went down
// this frame, the time scale is not 0 (a full-screen ad is not on screen) and the stack is not
// empty.
class UIPagesController : public engine::scene::Component {
protected:
    void Update() override;
};

}  // namespace app
