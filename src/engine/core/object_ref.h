#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine::core {

// The alive flag shared by an object and its weak handles. Only the frame thread touches it, so
// a plain bool suffices.
class ObjectLifetime {
public:
    bool IsAlive() const { return _isAlive; }
    void End() { _isAlive = false; }

private:
    bool _isAlive = true;
};

[[noreturn]] void FailMissingObject(const char* file, int line);

// A weak handle to an object: it tests as missing once its target is gone, so code that keeps an
// object across an await, a callback or frames asks before touching it. This is the one way the
// code base asks "is it still there": scene objects and components hand handles out with Weak()
// (missing from the end of the frame of their Destroy), any other class with the Lifetime it
// holds as its last member (missing from the start of its destructor).
//
//   ObjectRef<Text> label = &text;              // or text.Weak<Text>()
//   if (label) label->SetText("…");
//
// In a member coroutine or a callback, take the handle before the wait and test it after; the
// object may be destroyed meanwhile, and then no member may be touched, not even to clean up:
//
//   ObjectRef<FileLoader> self = _lifetime.Weak(this);
//   co_await transfer;
//   if (!self) co_return;
//   _status = ...;
//
// A handle holds one shared flag, not the object: it never keeps the object alive.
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
        if (!IsAlive()) {
            FailMissingObject(__FILE__, __LINE__);
        }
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

// An object's side of its weak handles: one shared flag, allocated with the object, ended when
// the object goes. A class that is not a scene object declares it as its LAST member, so that
// its handles report it missing before any other member is destroyed, and hands out
// _lifetime.Weak(this). The scene's objects and components hold one too and end it at Destroy.
class Lifetime {
public:
    Lifetime() : _state(std::make_shared<ObjectLifetime>()) {}
    ~Lifetime() { _state->End(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Ends the handles before the object itself goes (the scene does so at Destroy).
    void End() { _state->End(); }
    bool IsAlive() const { return _state->IsAlive(); }

    template <typename T>
    ObjectRef<T> Weak(T* self) const {
        return ObjectRef<T>(_state, self);
    }
    const std::shared_ptr<ObjectLifetime>& Handle() const { return _state; }

private:
    std::shared_ptr<ObjectLifetime> _state;
};

}  // namespace engine::core
