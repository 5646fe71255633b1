#pragma once

#include <cstdint>
#include <set>

#include "engine/physics/box_collider.h"
#include "engine/physics/i_collision_handler.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace ads::native {

// The companion of one native ad element: it switches the element's box collider (its tap
// target) off for as long as a cover touches it. A cover is a collider on layer 8 on a canvas
// whose root canvas sorts at or above the element's root canvas (a popup over the list, say);
// a panel drawn below the ad does not cover it. Two covers need both to leave.
class NativeAdBoxColliderDisabler : public engine::scene::Component,
                                    public engine::physics::ICollisionHandler {
public:
    static constexpr int32_t NativeDisablerLayer = 8;

    explicit NativeAdBoxColliderDisabler(engine::physics::BoxCollider* dependentCollider = nullptr)
        : DependentCollider(dependentCollider) {}

    // The element's own collider.
    engine::scene::ObjectRef<engine::physics::BoxCollider> DependentCollider;

    int32_t CountOfDisablers() const { return _countOfDisablers; }
    // The element's collider is on exactly when the count is 0. Setting it forgets which
    // covers were counted (the pool's reset).
    void SetCountOfDisablers(int32_t count);

    // Whether the collider would count as a cover of this element now.
    bool IsCover(const engine::physics::Collider& other) const;

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

protected:
    void Start() override;

private:
    void ApplyCount(int32_t count);

    int32_t _countOfDisablers = 0;
    // The covers counted, so that a cover that changes order while touching leaves once.
    std::set<uint64_t> _counted;
};

}  // namespace ads::native
