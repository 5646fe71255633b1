#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/rect_transform.h"

namespace engine::scene {

// A node of the scene tree: a name, an active flag, a layer, a RectTransform (not a component)
// and an ordered list of components. A root is owned by the Scene, a child by its parent; the
// last child is drawn on top. Only the frame thread touches the tree.
class SceneObject {
public:
    // The new object is appended as the last child of parent (or the last root).
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool IsActiveSelf() const { return _isActiveSelf; }
    void SetActive(bool isActive);
    // Active itself and every ancestor active.
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    SceneObject* Parent() const { return _parent; }
    // Keeps the local values (anchors, pivot, anchored position, size delta, rotation, scale),
    // so the object may appear elsewhere; it becomes the last child (or last root for nullptr).
    void SetParent(SceneObject* parent);
    bool IsChildOf(const SceneObject& ancestor) const;

    size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(size_t index) const;
    // The index among the parent's children (or among the roots); counts inactive ones too.
    size_t SiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    RectTransform& Transform() { return _transform; }
    const RectTransform& Transform() const { return _transform; }

    // Creates the component, runs its Awake at once (whatever the active state), then its
    // OnEnable when the object is active in the hierarchy.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors (whatever their active state).
    template <typename T>
    T* GetComponentInParent() const;
    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components[index]; }

    // A descendant by child name or by a "a/b/c" path of child names; nullptr when missing.
    SceneObject* Find(std::string_view path) const;
    // The first descendant with this name, depth first.
    SceneObject* FindDeep(std::string_view name) const;

    // Marks the object; it leaves the tree and its OnDestroy hooks run at the end of the frame
    // (its children's too). Until then it stays where it is, so loops over children keep valid
    // indices; its components get no more per-frame calls.
    void Destroy();
    // True once Destroy was called on it or on an ancestor (the object still exists until the
    // end of the frame).
    bool IsDestroyed() const;

    ObjectRef<SceneObject> Weak() { return _lifetime.Weak(this); }
    const std::shared_ptr<ObjectLifetime>& LifetimeHandle() const { return _lifetime.Handle(); }

private:
    friend class Component;
    friend class Scene;
    friend class RectTransform;

    explicit SceneObject(std::string name);

    Component& Attach(std::unique_ptr<Component> component);
    std::vector<std::unique_ptr<SceneObject>>& Siblings();
    // Takes this object out of its sibling list; the caller owns it.
    std::unique_ptr<SceneObject> Detach();
    void AppendTo(SceneObject* parent, std::unique_ptr<SceneObject> self);
    // Recomputes the cached hierarchy state of the subtree and calls OnEnable/OnDisable where
    // a component's active-and-enabled state changed.
    void RefreshActiveState();
    void CollectSubtree(std::vector<SceneObject*>& out);
    void NotifyChildrenChanged();
    void NotifyParentChanged();

    std::string _name;
    bool _isActiveSelf = true;
    bool _isActiveInHierarchy = true;
    bool _isDestroyed = false;
    bool _isBeingDeleted = false;
    int _layer = 0;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    core::Lifetime _lifetime;
    RectTransform _transform{*this};
};

// A template builds a fresh object tree under parent and returns its root.
using Template = std::function<SceneObject&(SceneObject* parent)>;

// Runs the template; the created hooks of its components run during the call.
SceneObject& Instantiate(const Template& objectTemplate, SceneObject* parent = nullptr);
// Deferred destruction: see SceneObject::Destroy.
void Destroy(SceneObject& object);
// Destroys at once (OnDisable, OnDestroy, deletion). Only outside a frame: teardown and tests.
void DestroyImmediate(SceneObject& object);

// ---- template members ----

template <typename T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
        }
    }
    return found;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_isActiveInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !_isActiveInHierarchy) {
        return found;
    }
    found = GetComponents<T>();
    for (const auto& child : _children) {
        auto below = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace engine::scene
