#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/object_ref.h"

namespace engine::scene {

class SceneObject;
class RectTransform;
class Scene;

// The base of everything attached to a SceneObject.
//
// Lifecycle (every hook is optional):
//   Awake        at once inside AddComponent, whatever the object's active state
//   OnEnable     each time the component becomes active-and-enabled (also right after Awake)
//   Start        once, in the first frame's start step in which it is active-and-enabled,
//                before its first Update (a component added during Update starts next frame)
//   Update       every frame while active-and-enabled, after the start step
//   LateUpdate   every frame, after the frame queue is drained
//   OnDisable    each time it stops being active-and-enabled (and before OnDestroy)
//   OnDestroy    at the end of the frame in which its object was destroyed
//   OnRectTransformDimensionsChange   in the frame's size step when the rect's size changed
//   OnTransformParentChanged / OnTransformChildrenChanged   at once, when the tree changes
// Update and LateUpdate run in the order the components were created, across the whole scene.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }
    RectTransform& Transform() const;

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return _isStarted; }

    template <typename T>
    T* GetComponent() const;

    // A weak handle to this component as T (nullptr handle when it is not a T).
    template <typename T>
    ObjectRef<T> Weak() {
        return _lifetime.Weak(dynamic_cast<T*>(this));
    }

    const std::shared_ptr<ObjectLifetime>& LifetimeHandle() const { return _lifetime.Handle(); }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    // Runs a hook; an exception it throws is written to the log and goes no further, as one
    // faulty component must not stop the frame.
    static void Invoke(Component& component, void (Component::*hook)());
    // Calls OnEnable or OnDisable when the active-and-enabled state differs from the last one
    // this component was told about.
    void SyncEnabledState();

    SceneObject* _object = nullptr;
    core::Lifetime _lifetime;
    uint64_t _creationIndex = 0;
    bool _isEnabled = true;
    bool _isEnableNotified = false;
    bool _isStarted = false;
};

}  // namespace engine::scene

// The template members above need SceneObject; it includes this header first.
#include "engine/scene/scene_object.h"
