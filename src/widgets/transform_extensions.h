#pragma once

#include "engine/scene/rect_transform.h"

namespace widgets {

class TransformExtensions {
public:
    // Destroys every child. Destruction waits for the end of the frame, so the children stay
    // in place (and the indices valid) during the loop.
    static void DestroyAllChilds(engine::scene::RectTransform& transform);
};

}  // namespace widgets
