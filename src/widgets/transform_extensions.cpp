/*
 * Empties an element by queueing its direct children for destruction.
 */
#include "widgets/transform_extensions.h"

#include "engine/scene/scene_object.h"

namespace widgets {

void TransformExtensions::DestroyAllChilds(engine::scene::RectTransform& transform) {
    engine::scene::SceneObject& object = transform.Object();
    // The count is taken once, which suits children that stay in place until the frame ends.
    size_t count = object.ChildCount();
    for (size_t i = 0; i < count; ++i) {
        engine::scene::Destroy(object.Child(i));
    }
}

}  // namespace widgets
