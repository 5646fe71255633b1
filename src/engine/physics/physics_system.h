#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_ref.h"

namespace engine::physics {

class Collider;

// Finds which colliders touch, once per frame in the frame loop's overlap phase, and tells the
// ICollisionHandler components of both objects when a contact begins or ends: once per contact,
// exits before enters, contacts in the order of their colliders' ids.
//
// Colliders register themselves while enabled; the system hooks itself into the frame loop when
// the first one does (and again after a frame-loop reset). A collider that is switched off,
// deactivated or destroyed ends its contacts at once, inside that call.
//
// Rectangles are compared in screen pixels: the bounds of a collider's world corners, since a
// root canvas's world space is the screen's pixels.
class PhysicsSystem {
public:
    static PhysicsSystem& Instance();

    // One overlap pass (the overlap phase runs it every frame).
    void Step();

    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t ContactCount() const { return _contacts.size(); }
    size_t ColliderCount() const { return _colliders.size(); }

    // Forgets every collider and contact without telling anyone (a fresh engine in tests).
    void Reset();

private:
    friend class Collider;

    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Contact {
        scene::ObjectRef<Collider> first;
        scene::ObjectRef<Collider> second;
        uint64_t serial = 0;
        // Which sides heard the enter (1 = first, 2 = second): only they hear the exit.
        uint8_t enteredSides = 0;
    };
    enum class EventKind { Enter, Exit };
    struct ContactEvent {
        EventKind kind;
        PairKey key;
        uint64_t serial;
        scene::ObjectRef<Collider> first;
        scene::ObjectRef<Collider> second;
        uint8_t sides = 3;  // an exit's sides to tell
    };

    PhysicsSystem() = default;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void EnsureInstalled();
    bool CanTouch(const Collider& a, const Collider& b) const;
    std::vector<ContactEvent> FindChanges();
    static ContactEvent ExitOf(const PairKey& key, const Contact& contact);
    void Deliver(const std::vector<ContactEvent>& events);
    void DeliverEnter(const ContactEvent& event);
    bool IsCurrent(const ContactEvent& event) const;
    static void Notify(EventKind kind, Collider& self, Collider& other);
    static PairKey KeyOf(const Collider& a, const Collider& b);

    std::vector<scene::ObjectRef<Collider>> _colliders;
    std::map<PairKey, Contact> _contacts;
    uint64_t _nextSerial = 1;
    scene::PhaseHandlerId _phaseHandler = 0;
};

}  // namespace engine::physics
