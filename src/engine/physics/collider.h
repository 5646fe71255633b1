#pragma once

#include <cstdint>

#include "engine/math/rect.h"
#include "engine/scene/component.h"

namespace engine::physics {

class Rigidbody;

// A shape on a scene object that takes part in overlap detection while it is enabled and its
// object is active. Its layer is its object's layer. Switching it off (or deactivating or
// destroying its object) ends its contacts at once: both sides hear the exit then, while both
// objects still exist.
class Collider : public scene::Component {
public:
    // The shape's bounds in screen pixels (y up, bottom-left origin), as of now.
    virtual math::Rect ScreenBounds() const = 0;

    // The rigid body on this object or the nearest ancestor that has one (null when none).
    Rigidbody* AttachedRigidbody() const;
    // A number unique to this collider for the run (contacts are ordered by it).
    uint64_t Id() const { return _id; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _id = 0;
};

}  // namespace engine::physics
