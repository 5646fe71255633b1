/*
 * Gives each collider its id, ties its enabled state to its registration with PhysicsSystem, and
 * finds its body by climbing the parents.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

namespace {

uint64_t NextColliderId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

Collider::Collider() : _id(NextColliderId()) {}

Rigidbody* Collider::AttachedRigidbody() const {
    for (scene::SceneObject* object = &Object(); object != nullptr; object = object->Parent()) {
        if (Rigidbody* body = object->GetComponent<Rigidbody>()) {
            // The nearest body ends the search even when it is disabled; one further up does not
            // take its place.
            return body->IsEnabled() ? body : nullptr;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Instance().Register(*this);
}

void Collider::OnDisable() {
    PhysicsSystem::Instance().Unregister(*this);
}

}  // namespace engine::physics
