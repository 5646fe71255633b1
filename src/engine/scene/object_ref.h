#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_assert.h"

namespace engine::scene {

// A weak handle to a SceneObject or a component. It tests as missing once its target has been
// destroyed (at the end of the frame of a Destroy, or at once by DestroyImmediate), so code that
// keeps a label or a container across frames can ask before touching it.
//
//   ObjectRef<Text> label = &text;      // or text.Weak<Text>()
//   if (label) label->SetText("…");
template <typename T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as nullptr
    // T (a SceneObject or a Component subtype) hands out its lifetime through LifetimeHandle().
    ObjectRef(T* target) : _target(target) {  // NOLINT: implicit, like a raw pointer
        if (target != nullptr) {
            _lifetime = target->LifetimeHandle();
        }
    }
    ObjectRef(T& target) : ObjectRef(&target) {}  // NOLINT
    ObjectRef(std::shared_ptr<const ObjectLifetime> lifetime, T* target)
        : _lifetime(std::move(lifetime)), _target(target) {}
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        ObjectRef(const ObjectRef<U>& other)  // NOLINT: derived to base, like pointers
        : _lifetime(other.LifetimeHandle()), _target(other.RawPointer()) {}

    bool IsAlive() const { return _target != nullptr && _lifetime && _lifetime->IsAlive(); }
    explicit operator bool() const { return IsAlive(); }
    // The target, or nullptr when it is missing.
    T* Get() const { return IsAlive() ? _target : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        SCENE_ASSERT(IsAlive(), "the object behind this handle is missing (destroyed or null)");
        return *_target;
    }
    void Reset() { *this = ObjectRef(); }

    // Two handles are equal when they point at the same live target or are both missing.
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

    const std::shared_ptr<const ObjectLifetime>& LifetimeHandle() const { return _lifetime; }
    // The stored pointer even when missing (for identity only: never dereference it).
    T* RawPointer() const { return _target; }

private:
    std::shared_ptr<const ObjectLifetime> _lifetime;
    T* _target = nullptr;
};

}  // namespace engine::scene
