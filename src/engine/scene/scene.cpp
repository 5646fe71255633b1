#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/service_slots.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_assert.h"
#include "engine/scene/scene_object.h"

namespace engine::scene {

namespace {

// A size step whose notifications keep changing sizes stops after this many rounds; what is
// left waits for the next frame instead of hanging this one.
constexpr int kMaxSizeRounds = 8;

// Raises the iteration guard for the lifetime of a walk over the component lists.
class IterationScope {
public:
    explicit IterationScope(int& depth) : _depth(depth) { ++_depth; }
    ~IterationScope() { --_depth; }
    IterationScope(const IterationScope&) = delete;
    IterationScope& operator=(const IterationScope&) = delete;

private:
    int& _depth;
};

bool IsCallable(const Component& component) {
    return component.IsStarted() && component.IsActiveAndEnabled() &&
           !component.Object().IsDestroyed();
}

}  // namespace

// Never destroyed: components may still reach the scene from their destructors at exit.
Scene& Scene::Instance() {
    core::ServiceSlots& slots = core::ServiceSlots::Engine();
    return slots.Get<Scene>(
        [&slots] {
            std::unique_ptr<Scene> scene(new Scene());
            // Its objects' OnDestroy hooks use the other services: they run before any goes.
            slots.BeforeClear([made = scene.get()] { made->Clear(); });
            return scene;
        },
        core::ServiceSlots::AtExit::Keep);
}

SceneObject& Scene::Root(size_t index) const {
    SCENE_ASSERT(index < _roots.size(), "root index out of range");
    return *_roots[index];
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    auto found = std::find_if(_roots.begin(), _roots.end(),
                              [name](const auto& root) { return root->Name() == name; });
    return found != _roots.end() ? found->get() : nullptr;
}

void Scene::Clear() {
    SCENE_ASSERT(!FrameLoop::Instance().IsInFrame(), "the scene cannot be cleared inside a frame");
    // OnDestroy hooks may create roots of their own: keep going until none is left.
    while (!_roots.empty()) {
        std::unique_ptr<SceneObject> root = std::move(_roots.back());
        _roots.pop_back();
        root->_parent = nullptr;
        DestroyTree(std::move(root));
    }
    _destroyQueue.clear();
    _sizeQueue.clear();
    TouchHierarchy();
}

void Scene::DestroyNow(SceneObject& object) {
    if (object._isBeingDeleted) {
        return;
    }
    SceneObject* parent = object._parent;
    std::unique_ptr<SceneObject> self = object.Detach();
    TouchHierarchy();
    if (parent != nullptr) {
        parent->NotifyChildrenChanged();
    }
    DestroyTree(std::move(self));
}

void Scene::RunStarts() {
    std::vector<Component*> pending = std::move(_pendingStart);
    _pendingStart.clear();
    std::vector<Component*> waiting;
    bool isAnyStarted = false;
    {
        IterationScope guard(_iterationDepth);
        for (Component* component : pending) {
            if (component->_isStarted) {
                continue;
            }
            if (!component->IsActiveAndEnabled() || component->Object().IsDestroyed()) {
                waiting.push_back(component);
                continue;
            }
            component->_isStarted = true;
            isAnyStarted = true;
            Component::Invoke(*component, &Component::Start);
        }
    }
    // Components added by Start hooks wait for the next frame, after the older ones.
    waiting.insert(waiting.end(), _pendingStart.begin(), _pendingStart.end());
    _pendingStart = std::move(waiting);
    // What Start set up (a first load, a tween) is carried on by the next frame.
    if (isAnyStarted) {
        FrameLoop::Instance().RequestFrame();
    }
}

void Scene::RunUpdates() {
    RunPerFrame(&Component::Update);
}

void Scene::RunLateUpdates() {
    RunPerFrame(&Component::LateUpdate);
}

// Indices, not iterators: hooks may add components (appended, first called next frame), and
// removal during the walk is excluded by the guard.
void Scene::RunPerFrame(void (Component::*hook)()) {
    IterationScope guard(_iterationDepth);
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (IsCallable(*component)) {
            Component::Invoke(*component, hook);
        }
    }
}

void Scene::DeliverSizeNotifications() {
    for (int round = 0; round < kMaxSizeRounds && !_sizeQueue.empty(); ++round) {
        std::vector<ObjectRef<SceneObject>> batch = std::move(_sizeQueue);
        _sizeQueue.clear();
        for (const auto& ref : batch) {
            if (!ref) {
                continue;
            }
            RectTransform& transform = ref->_transform;
            transform._isSizeCheckQueued = false;
            math::Vector2 size = transform.Rect().Size();
            // An inactive object is told once it is active again (it is queued then).
            if (!ref->IsActiveInHierarchy() || size == transform._notifiedSize) {
                continue;
            }
            transform._notifiedSize = size;
            FrameLoop::Instance().RequestFrame();
            for (size_t i = 0; ref && i < ref->_components.size(); ++i) {
                Component& component = *ref->_components[i];
                if (component.IsActiveAndEnabled()) {
                    Component::Invoke(component, &Component::OnRectTransformDimensionsChange);
                }
            }
        }
    }
}

void Scene::DestroyMarked() {
    if (!_destroyQueue.empty()) {
        FrameLoop::Instance().RequestFrame();
    }
    while (!_destroyQueue.empty()) {
        std::vector<ObjectRef<SceneObject>> batch = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (const auto& ref : batch) {
            if (ref) {
                DestroyNow(*ref);
            }
        }
    }
}

void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    _roots.push_back(std::move(root));
}

// A change to the tree, a new component, a pending size check or destruction is a reason for
// the next frame: a host that waits when nothing is to be done must not sleep on it.
void Scene::TouchHierarchy() {
    ++_hierarchyVersion;
    FrameLoop::Instance().RequestFrame();
}

void Scene::Register(Component& component) {
    component._creationIndex = _nextCreationIndex++;
    _components.push_back(&component);
    _pendingStart.push_back(&component);
    FrameLoop::Instance().RequestFrame();
}

void Scene::MarkForDestroy(SceneObject& object) {
    _destroyQueue.push_back(object.Weak());
    FrameLoop::Instance().RequestFrame();
}

void Scene::QueueSizeCheck(SceneObject& object) {
    _sizeQueue.push_back(object.Weak());
    FrameLoop::Instance().RequestFrame();
}

// The order, for a subtree (pre-order: an object, then its children in order):
//   1. OnDisable of every component that was active-and-enabled
//   2. OnDestroy of every component
//   3. weak handles go missing, the bookkeeping forgets the components, memory is freed
// Objects that hooks create inside the dying subtree get the same treatment in another round.
void Scene::DestroyTree(std::unique_ptr<SceneObject> root) {
    while (true) {
        std::vector<SceneObject*> subtree;
        root->CollectSubtree(subtree);
        std::vector<ObjectRef<SceneObject>> fresh;
        for (SceneObject* object : subtree) {
            if (!object->_isBeingDeleted) {
                object->_isBeingDeleted = true;
                object->_isDestroyed = true;
                fresh.push_back(object->Weak());
            }
        }
        if (fresh.empty()) {
            break;
        }
        for (const auto& ref : fresh) {
            for (size_t i = 0; ref && i < ref->_components.size(); ++i) {
                ref->_components[i]->SyncEnabledState();
            }
        }
        for (const auto& ref : fresh) {
            for (size_t i = 0; ref && i < ref->_components.size(); ++i) {
                Component::Invoke(*ref->_components[i], &Component::OnDestroy);
            }
        }
    }
    SCENE_ASSERT(_iterationDepth == 0,
                 "objects were deleted while the frame loop walks the component lists");
    std::vector<SceneObject*> subtree;
    root->CollectSubtree(subtree);
    for (SceneObject* object : subtree) {
        object->_lifetime.End();
        for (const auto& component : object->_components) {
            component->_lifetime.End();
        }
    }
    auto isDying = [](const Component* component) { return component->_object->_isBeingDeleted; };
    std::erase_if(_components, isDying);
    std::erase_if(_pendingStart, isDying);
    root.reset();
}

}  // namespace engine::scene
