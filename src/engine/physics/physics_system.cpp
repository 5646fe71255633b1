/*
 * Each pass turns the registered colliders into screen rectangles, finds the touching pairs,
 * compares them with the contacts kept from the pass before and then notifies handlers. The
 * contact map is brought up to date before a handler runs, and the events are a separate list, so
 * handlers that register or unregister colliders do not disturb the loop that is telling them.
 * Each contact has its own serial number, by which a queued enter can tell that its contact has
 * ended meanwhile. Unregistering sends its exits through the same delivery code, outside a pass.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/service_slots.h"
#include "engine/core/unhandled_exception.h"
#include "engine/physics/collider.h"
#include "engine/physics/i_collision_handler.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine::physics {

PhysicsSystem& PhysicsSystem::Instance() {
    return core::ServiceSlots::Engine().Get<PhysicsSystem>(
        [] { return std::unique_ptr<PhysicsSystem>(new PhysicsSystem()); });
}

void PhysicsSystem::Register(Collider& collider) {
    auto same = [&](const scene::ObjectRef<Collider>& entry) {
        return entry.RawPointer() == &collider;
    };
    // Registering a listed collider again adds no second entry, so it is swept and counted once.
    if (std::none_of(_colliders.begin(), _colliders.end(), same)) {
        _colliders.push_back(collider.Weak<Collider>());
    }
    EnsureInstalled();
}

// The collider is still whole here (this runs from its OnDisable), so both sides of each ended
// contact can be told before anything is deleted.
void PhysicsSystem::Unregister(Collider& collider) {
    std::erase_if(_colliders, [&](const scene::ObjectRef<Collider>& entry) {
        return entry.RawPointer() == &collider || !entry.IsAlive();
    });
    std::vector<ContactEvent> exits;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        const Contact& contact = it->second;
        bool involves =
            contact.first.RawPointer() == &collider || contact.second.RawPointer() == &collider;
        if (!involves) {
            ++it;
            continue;
        }
        // Zero means the contact was recorded but its enter is still queued, as when a handler
        // switches this collider off during delivery. It then goes without an exit, and the queued
        // enter is dropped by IsCurrent.
        if (contact.enteredSides != 0) {
            exits.push_back(ExitOf(it->first, contact));
        }
        // The exit event has to be built before this, because the contact is a reference into the
        // map node erased here.
        it = _contacts.erase(it);
    }
    // Handlers run only after the loop: one that switches off another collider re-enters
    // Unregister and erases contacts, which could invalidate the iterator above.
    Deliver(exits);
}

void PhysicsSystem::EnsureInstalled() {
    scene::FrameLoop& loop = scene::FrameLoop::Instance();
    // Zero means never installed. A non-zero id can be stale after a frame-loop reset, so the loop
    // is asked too; adding a handler without asking would run Step several times a frame.
    if (_phaseHandler != 0 && loop.HasPhaseHandler(_phaseHandler)) {
        return;
    }
    _phaseHandler = loop.AddPhaseHandler(scene::FramePhase::Overlaps, [this] { Step(); });
}

void PhysicsSystem::Step() {
    std::vector<ContactEvent> events = FindChanges();
    Deliver(events);
}

bool PhysicsSystem::CanTouch(const Collider& a, const Collider& b) const {
    if (&a.Object() == &b.Object()) {
        return false;
    }
    if (!Physics::IsLayerCollision(a.Object().Layer(), b.Object().Layer())) {
        return false;
    }
    Rigidbody* bodyA = a.AttachedRigidbody();
    Rigidbody* bodyB = b.AttachedRigidbody();
    // Parts of one body never touch each other; two bodiless shapes never report.
    return (bodyA != nullptr || bodyB != nullptr) && bodyA != bodyB;
}

// Sweeps the screen rectangles along x (sorted by left edge), so only neighbours in x are
// compared, then diffs the touching pairs against the known contacts.
std::vector<PhysicsSystem::ContactEvent> PhysicsSystem::FindChanges() {
    struct Shape {
        Collider* collider;
        math::Rect bounds;
    };
    // Raw pointers are enough, since no handler is notified until this method has returned.
    std::vector<Shape> shapes;
    shapes.reserve(_colliders.size());
    for (const scene::ObjectRef<Collider>& entry : _colliders) {
        Collider* collider = entry.Get();
        if (collider != nullptr && collider->IsActiveAndEnabled() &&
            !collider->Object().IsDestroyed()) {
            shapes.push_back({collider, collider->ScreenBounds()});
        }
    }
    std::sort(shapes.begin(), shapes.end(),
              [](const Shape& a, const Shape& b) { return a.bounds.XMin() < b.bounds.XMin(); });

    std::map<PairKey, std::pair<Collider*, Collider*>> touching;
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            // Shapes further on start at least as far right, so none of them can overlap shape i.
            // If i spans 0 to 100 and the next ones start at 40, 100 and 160, the first is
            // compared and the second ends the scan.
            if (shapes[j].bounds.XMin() >= shapes[i].bounds.XMax()) {
                break;
            }
            Collider& a = *shapes[i].collider;
            Collider& b = *shapes[j].collider;
            if (shapes[i].bounds.Overlaps(shapes[j].bounds) && CanTouch(a, b)) {
                // The pair is ordered as KeyOf orders the key, so side 1 is the collider with the
                // lower id: ids 7 and 4 give key (4, 7) with collider 4 first.
                bool isOrdered = a.Id() < b.Id();
                touching.emplace(KeyOf(a, b), isOrdered ? std::pair(&a, &b) : std::pair(&b, &a));
            }
        }
    }

    std::vector<ContactEvent> exits;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (touching.contains(it->first)) {
            ++it;
            continue;
        }
        const Contact& contact = it->second;
        if (contact.enteredSides != 0) {
            exits.push_back(ExitOf(it->first, contact));
        }
        it = _contacts.erase(it);
    }
    // Enters are appended behind the exits, and walking the map yields them by key rather than by
    // screen position.
    std::vector<ContactEvent> events = std::move(exits);
    for (const auto& [key, pair] : touching) {
        if (_contacts.contains(key)) {
            continue;
        }
        // A pair that parts and touches again gets a new serial, and no side counts as told until
        // DeliverEnter marks it.
        Contact contact{pair.first->Weak<Collider>(), pair.second->Weak<Collider>(), _nextSerial++,
                        0};
        // Must come before the emplace, which moves the references out of the contact.
        events.push_back({EventKind::Enter, key, contact.serial, contact.first, contact.second, 3});
        _contacts.emplace(key, std::move(contact));
    }
    return events;
}

PhysicsSystem::ContactEvent PhysicsSystem::ExitOf(const PairKey& key, const Contact& contact) {
    return {EventKind::Exit,     key, contact.serial, contact.first, contact.second,
            contact.enteredSides};
}

// Handlers may switch colliders off or destroy objects while this runs. An enter reaches a side
// only while its contact still stands, and an exit only the sides that heard the enter, so each
// side hears enter and exit in pairs, in that order.
void PhysicsSystem::Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        if (event.kind == EventKind::Enter) {
            DeliverEnter(event);
            continue;
        }
        if ((event.sides & 1) && event.first && event.second) {
            Notify(EventKind::Exit, *event.first, *event.second);
        }
        // The references are tested again because the first side's handlers may have destroyed
        // either collider.
        if ((event.sides & 2) && event.first && event.second) {
            Notify(EventKind::Exit, *event.second, *event.first);
        }
    }
}

void PhysicsSystem::DeliverEnter(const ContactEvent& event) {
    if (!IsCurrent(event)) {
        return;
    }
    // Marked before the handlers run: if one of them ends the contact, Unregister then finds side
    // 1 set and sends the exit to that side alone.
    _contacts.at(event.key).enteredSides |= 1;
    Notify(EventKind::Enter, *event.first, *event.second);
    if (!IsCurrent(event)) {
        return;
    }
    _contacts.at(event.key).enteredSides |= 2;
    Notify(EventKind::Enter, *event.second, *event.first);
}

bool PhysicsSystem::IsCurrent(const ContactEvent& event) const {
    auto it = _contacts.find(event.key);
    // The key alone is not enough, since a handler can end a contact and a nested Step can record
    // the same pair anew. An enter queued with serial 5 must not be taken for the contact that now
    // has serial 9.
    return it != _contacts.end() && it->second.serial == event.serial && event.first &&
           event.second;
}

void PhysicsSystem::Notify(EventKind kind, Collider& self, Collider& other) {
    scene::SceneObject& object = self.Object();
    // Indexing with a fresh count each turn holds no iterator that a handler adding components
    // could invalidate.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* handler = dynamic_cast<ICollisionHandler*>(&object.ComponentAt(i));
        if (handler == nullptr) {
            continue;
        }
        // The contact is already recorded: a fault that left this loop would lose the other
        // handlers' and sides' notifications for good.
        try {
            if (kind == EventKind::Enter) {
                handler->OnTriggerEnter(other);
            } else {
                handler->OnTriggerExit(other);
            }
        } catch (...) {
            core::ReportUnhandledException(std::current_exception());
        }
    }
}

bool PhysicsSystem::IsTouching(const Collider& a, const Collider& b) const {
    return _contacts.contains(KeyOf(a, b));
}

PhysicsSystem::PairKey PhysicsSystem::KeyOf(const Collider& a, const Collider& b) {
    // Lower id first, so that both argument orders find the same contact.
    return a.Id() < b.Id() ? PairKey(a.Id(), b.Id()) : PairKey(b.Id(), a.Id());
}

void PhysicsSystem::Reset() {
    // The serial counter runs on, so an enter queued before the reset cannot match a later
    // contact. The phase handler id stays too, and EnsureInstalled checks it at the next
    // registration.
    _colliders.clear();
    _contacts.clear();
}

}  // namespace engine::physics
