#pragma once

namespace engine::physics {

class Collider;

// A component that wants to hear when a collider of its object starts or stops touching another.
// Both objects of a contact hear it, each with the other's collider. A contact counts only when
// the two layers collide and at least one of the colliders has a rigid body attached.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
};

}  // namespace engine::physics
