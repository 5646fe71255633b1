#include "ads/native/box_collider_size_fitter_to_transform_size.h"

#include "engine/physics/box_collider.h"

namespace ads::native {

void BoxColliderSizeFitterToTransformSize::Fit() {
    auto* collider = GetComponent<engine::physics::BoxCollider>();
    if (collider == nullptr) {
        return;
    }
    engine::math::Rect rect = Transform().Rect();
    collider->SetSize({rect.width, rect.height, collider->Size().z});
    // A box sits on the pivot; an element pinned by a corner needs it moved to its middle.
    engine::math::Vector2 middle = rect.Center();
    collider->SetCenter({middle.x, middle.y, collider->Center().z});
}

}  // namespace ads::native
