/*
 * Turns a UI element into a physical cover for native ads by giving it the disabler's layer, a box
 * collider and a fitter that matches the collider to the element's size.
 */
#include "pages/message_box/native_ad_cover.h"

#include "ads/native/box_collider_size_fitter_to_transform_size.h"
#include "ads/native/native_ad_box_collider_disabler.h"
#include "engine/physics/box_collider.h"

namespace pages::message_box {

void NativeAdCover::Make(engine::scene::SceneObject& element) {
    element.SetLayer(ads::native::NativeAdBoxColliderDisabler::NativeDisablerLayer);
    element.AddComponent<engine::physics::BoxCollider>();
    element.AddComponent<ads::native::BoxColliderSizeFitterToTransformSize>();
}

}  // namespace pages::message_box
