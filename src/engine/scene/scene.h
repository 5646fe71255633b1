#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/object_ref.h"

namespace engine::scene {

class Component;
class RectTransform;
class SceneObject;

// The roots of the scene tree and the bookkeeping the frame loop walks: every component in
// creation order, the components still waiting for Start, the rects waiting for the size step
// and the objects waiting for end-of-frame destruction.
class Scene {
public:
    static Scene& Instance();

    size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(size_t index) const;
    // The first root with this name; nullptr when none.
    SceneObject* FindRoot(std::string_view name) const;
    // Changes whenever the tree's shape changes: objects created, moved, reordered, activated,
    // deactivated or destroyed (drawing and raycasts can cache their walk order).
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    size_t ComponentCount() const { return _components.size(); }

    // Destroys every object at once (OnDisable and OnDestroy run) and forgets pending work.
    // Only outside a frame.
    void Clear();
    // See engine::scene::DestroyImmediate.
    void DestroyNow(SceneObject& object);

    // ---- frame steps (called by FrameLoop) ----
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Tells every component whose rect's size changed since it was last told. Runs in the
    // frame's size step; an immediate layout rebuild may call it too.
    void DeliverSizeNotifications();
    // Deletes what Destroy marked (and what OnDestroy hooks destroy in turn).
    void DestroyMarked();

private:
    friend class SceneObject;
    friend class RectTransform;

    Scene() = default;

    void AddRoot(std::unique_ptr<SceneObject> root);
    void Register(Component& component);
    void MarkForDestroy(SceneObject& object);
    void QueueSizeCheck(SceneObject& object);
    void TouchHierarchy();
    // OnDisable and OnDestroy for the subtree, then deletion; root is already detached.
    void DestroyTree(std::unique_ptr<SceneObject> root);
    void RunPerFrame(void (Component::*hook)());

    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Component*> _components;
    std::vector<Component*> _pendingStart;
    std::vector<ObjectRef<SceneObject>> _sizeQueue;
    std::vector<ObjectRef<SceneObject>> _destroyQueue;
    uint64_t _nextCreationIndex = 1;
    uint64_t _hierarchyVersion = 0;
    // > 0 while a frame step walks the component lists: removing from them then is a bug.
    int _iterationDepth = 0;
};

}  // namespace engine::scene
