#pragma once

namespace engine::ui {

// A component that sets rectangles during the layout pass: a layout group its children's, a
// content size fitter its own. The set calls run parents first, horizontal before vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers (a fitter) run before the groups on the same object, and an object
    // whose parent is not a group is where a rebuild starts.
    virtual bool IsSelfController() const { return false; }
};

}  // namespace engine::ui
