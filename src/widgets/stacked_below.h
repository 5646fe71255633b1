#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/rect_transform.h"

namespace widgets {

// Keeps the top of its element (stretched over its parent between a top and a bottom offset)
// a gap below a sibling placed from the parent's top (pivot at its top), so a label above it
// that grows with a longer language or a larger text size pushes it down instead of running
// into it. Followed each frame before the layout pass.
class StackedBelow : public engine::scene::Component {
public:
    StackedBelow(engine::scene::RectTransform& above, float gap)
        : _above(above.Object().Weak()), _gap(gap) {}

    // Applies it now (also done each frame).
    void Follow();

protected:
    void LateUpdate() override { Follow(); }

private:
    engine::scene::ObjectRef<engine::scene::SceneObject> _above;
    float _gap;
};

}  // namespace widgets
