#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine::physics {

// Which motions a rigid body may not make. Nothing here ever moves a body (the engine only needs
// overlaps), so the flags are kept for the code that sets them up and for its tests.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Marks an object (and the colliders on it and below it) as a body that takes part in contact
// detection: a pair of colliders reports enter and exit only when at least one has a body.
class Rigidbody : public scene::Component {
public:
    bool IsUseGravity() const { return _isUseGravity; }
    void SetUseGravity(bool isUseGravity) { _isUseGravity = isUseGravity; }
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic) { _isKinematic = isKinematic; }
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints) { _constraints = constraints; }

private:
    bool _isUseGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
};

}  // namespace engine::physics
