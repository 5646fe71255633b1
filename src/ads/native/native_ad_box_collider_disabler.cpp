/*
 * Counts the covers touching one native ad element and keeps its tap collider on only while the
 * count is zero. Trigger enter and exit feed the count through a set of collider ids, so a cover
 * counts once; both go through ApplyCount, which stores the count and switches the collider
 * together.
 */
#include "ads/native/native_ad_box_collider_disabler.h"

#include "engine/ui/canvas.h"

namespace ads::native {

// Clearing the ids makes a cover that still touches unknown: after a reset from 2 to 0 its later
// exit is ignored, so the count cannot fall to -1.
void NativeAdBoxColliderDisabler::SetCountOfDisablers(int32_t count) {
    _counted.clear();
    ApplyCount(count);
}

void NativeAdBoxColliderDisabler::ApplyCount(int32_t count) {
    _countOfDisablers = count;
    if (auto* dependent = DependentCollider.Get()) {
        dependent->SetEnabled(count == 0);
    }
}

bool NativeAdBoxColliderDisabler::IsCover(const engine::physics::Collider& other) const {
    if (other.Object().Layer() != NativeDisablerLayer) {
        return false;
    }
    const auto* dependent = DependentCollider.Get();
    if (dependent == nullptr) {
        return false;
    }
    // Only an element of the user interface covers: one that sits on a canvas.
    engine::ui::Canvas* otherCanvas = engine::ui::Canvas::Of(other.Object());
    engine::ui::Canvas* ownCanvas = engine::ui::Canvas::Of(dependent->Object());
    if (otherCanvas == nullptr || ownCanvas == nullptr) {
        return false;
    }
    return ownCanvas->RootCanvas().SortingOrder() <= otherCanvas->RootCanvas().SortingOrder();
}

void NativeAdBoxColliderDisabler::OnTriggerEnter(engine::physics::Collider& other) {
    // IsCover is asked first, so a rejected collider leaves no id behind and its exit changes
    // nothing.
    if (!IsCover(other) || !_counted.insert(other.Id()).second) {
        return;
    }
    ApplyCount(_countOfDisablers + 1);
}

void NativeAdBoxColliderDisabler::OnTriggerExit(engine::physics::Collider& other) {
    if (_counted.erase(other.Id()) == 0) {
        return;
    }
    ApplyCount(_countOfDisablers - 1);
}

void NativeAdBoxColliderDisabler::Start() {
    if (auto* own = GetComponent<engine::physics::BoxCollider>()) {
        if (const auto* dependent = DependentCollider.Get()) {
            engine::math::Rect rect = dependent->Object().Transform().Rect();
            own->SetSize({rect.width, rect.height, own->Size().z});
            // Over the element's rectangle, wherever its pivot is (the box sits on the pivot).
            engine::math::Vector2 middle = rect.Center();
            own->SetCenter({middle.x, middle.y, own->Center().z});
        }
    }
    SetCountOfDisablers(0);
}

}  // namespace ads::native
