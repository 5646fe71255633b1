/*
 * Keeps the scene tree consistent while objects are created, moved, activated, searched and marked
 * for destruction. Ownership travels as a unique_ptr: Detach takes an object out of its sibling
 * list and AppendTo puts it into another, with the Scene's root list standing in when there is no
 * parent. Tree edits settle the links and cached active flags before they run component hooks,
 * because a hook may edit the tree again. Loops over several objects therefore hold weak handles
 * while hooks run.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_assert.h"

namespace engine::scene {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

// Components go before children, and both before the transform, so a component's destructor
// can still look at its object.
SceneObject::~SceneObject() {
    // Left to itself, member destruction runs in reverse declaration order and would take the
    // transform and the lifetime handle first, hence the explicit clears.
    _components.clear();
    _children.clear();
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    SCENE_ASSERT(parent == nullptr || !parent->_isBeingDeleted,
                 "an object cannot be created under one that is being deleted");
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    // Taken before ownership moves into the sibling list; the object stays at the same heap
    // address, so the reference remains valid.
    SceneObject& created = *object;
    created.AppendTo(parent, std::move(object));
    // A new object is active itself and has no components yet, so copying the parent's state is
    // enough and no enable hooks are due.
    created._isActiveInHierarchy = parent == nullptr || parent->_isActiveInHierarchy;
    created._transform.AcceptCurrentSize();
    Scene::Instance().TouchHierarchy();
    if (parent != nullptr) {
        parent->NotifyChildrenChanged();
    }
    return created;
}

void SceneObject::SetActive(bool isActive) {
    if (_isActiveSelf == isActive) {
        return;
    }
    _isActiveSelf = isActive;
    Scene::Instance().TouchHierarchy();
    // Under an inactive ancestor the effective state does not change, so this finds nothing to
    // report and no hook runs.
    RefreshActiveState();
}

void SceneObject::SetParent(SceneObject* parent) {
    // Passing the current parent keeps the sibling position instead of moving the object to the
    // end.
    if (parent == _parent) {
        return;
    }
    // A cycle would make the subtree own itself and cut it off from the roots, and the upward
    // walks over parents would never end.
    SCENE_ASSERT(parent != this && (parent == nullptr || !parent->IsChildOf(*this)),
                 "an object cannot become a child of itself or of its own descendant");
    SCENE_ASSERT(!_isBeingDeleted && (parent == nullptr || !parent->_isBeingDeleted),
                 "an object being deleted cannot be moved");
    // Detach resets the parent link, so the old parent has to be remembered first to be notified
    // later.
    SceneObject* oldParent = _parent;
    AppendTo(parent, Detach());
    Scene::Instance().TouchHierarchy();
    _transform.Invalidate(RectTransform::Change::Size);
    RefreshActiveState();
    if (oldParent != nullptr) {
        oldParent->NotifyChildrenChanged();
    }
    if (parent != nullptr) {
        parent->NotifyChildrenChanged();
    }
    NotifyParentChanged();
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    // The walk starts at the parent, so an object is not its own child; SetParent checks that case
    // separately.
    for (const SceneObject* object = _parent; object != nullptr; object = object->_parent) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

SceneObject& SceneObject::Child(size_t index) const {
    SCENE_ASSERT(index < _children.size(), "child index out of range");
    return *_children[index];
}

size_t SceneObject::SiblingIndex() const {
    auto& siblings = const_cast<SceneObject*>(this)->Siblings();
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& sibling) { return sibling.get() == this; });
    return static_cast<size_t>(found - siblings.begin());
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& siblings = Siblings();
    // The list contains at least this object, so subtracting one cannot wrap around.
    index = std::min(index, siblings.size() - 1);
    size_t current = SiblingIndex();
    if (index == current) {
        return;
    }
    // Each rotation shifts only the entries between the two positions. In A B C D, moving D to
    // index 1 rotates positions 1 to 3 and gives A D B C; moving A to index 2 rotates positions 0
    // to 2 and gives B C A D.
    auto begin = siblings.begin();
    if (index < current) {
        std::rotate(begin + index, begin + current, begin + current + 1);
    } else {
        std::rotate(begin + current, begin + current + 1, begin + index + 1);
    }
    Scene::Instance().TouchHierarchy();
    if (_parent != nullptr) {
        _parent->NotifyChildrenChanged();
    }
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size() - 1);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const SceneObject* current = this;
    while (!path.empty()) {
        // Each round cuts off the first name: "a/b" looks for "a", then for "b" among its
        // children. Only the first child with a matching name is followed, without backtracking.
        // An empty name fails, as in "/a" or "a//b", while a trailing slash as in "a/" is
        // accepted.
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        auto found = std::find_if(current->_children.begin(), current->_children.end(),
                                  [name](const auto& child) { return child->_name == name; });
        if (name.empty() || found == current->_children.end()) {
            return nullptr;
        }
        current = found->get();
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a later direct child.
        if (SceneObject* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::Destroy() {
    if (_isDestroyed) {
        return;
    }
    // Set before queueing, so repeated calls queue the object once. Descendants are not flagged
    // here; IsDestroyed finds the mark by climbing the parents.
    _isDestroyed = true;
    Scene::Instance().MarkForDestroy(*this);
}

bool SceneObject::IsDestroyed() const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (object->_isDestroyed) {
            return true;
        }
    }
    return false;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner must be set before Awake runs, since the hook may ask for its object or for
    // sibling components.
    added._object = this;
    _components.push_back(std::move(component));
    Scene::Instance().Register(added);
    Component::Invoke(added, &Component::Awake);
    added.SyncEnabledState();
    return added;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
    return _parent != nullptr ? _parent->_children : Scene::Instance()._roots;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& siblings = Siblings();
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& sibling) { return sibling.get() == this; });
    SCENE_ASSERT(found != siblings.end(), "an object is missing from its sibling list");
    // The pointer is moved out before the erase; erasing an entry that still owned the object
    // would delete it in the middle of this call.
    std::unique_ptr<SceneObject> self = std::move(*found);
    siblings.erase(found);
    _parent = nullptr;
    return self;
}

void SceneObject::AppendTo(SceneObject* parent, std::unique_ptr<SceneObject> self) {
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(self));
    } else {
        Scene::Instance().AddRoot(std::move(self));
    }
}

// First the cached flags of the whole subtree, then the hooks, so that every hook sees the
// final state. A hook may change the tree again: each component compares its own state with
// what it was last told, so nothing is told twice.
void SceneObject::RefreshActiveState() {
    std::vector<SceneObject*> subtree;
    CollectSubtree(subtree);
    std::vector<ObjectRef<SceneObject>> changed;
    for (SceneObject* object : subtree) {
        // CollectSubtree lists parents before children, so the parent's flag read here is already
        // up to date.
        bool isActive = object->_isActiveSelf &&
                        (object->_parent == nullptr || object->_parent->_isActiveInHierarchy);
        if (isActive != object->_isActiveInHierarchy) {
            object->_isActiveInHierarchy = isActive;
            changed.push_back(object->Weak());
        }
    }
    for (const auto& ref : changed) {
        // The handle and the size are checked again on every pass, because a hook may delete the
        // object or add components to it.
        for (size_t i = 0; ref && i < ref->_components.size(); ++i) {
            ref->_components[i]->SyncEnabledState();
        }
        // A size that changed while the object was inactive is told once it is active again.
        if (ref && ref->_isActiveInHierarchy) {
            ref->_transform.QueueSizeCheck();
        }
    }
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    // Appends without clearing, and puts an object ahead of its descendants; RefreshActiveState
    // depends on that order.
    out.push_back(this);
    for (const auto& child : _children) {
        child->CollectSubtree(out);
    }
}

void SceneObject::NotifyChildrenChanged() {
    // A hook may delete this very object, so the handle is tested before the component list is
    // touched again.
    ObjectRef<SceneObject> self = Weak();
    for (size_t i = 0; self && i < _components.size(); ++i) {
        Component::Invoke(*_components[i], &Component::OnTransformChildrenChanged);
    }
}

void SceneObject::NotifyParentChanged() {
    std::vector<SceneObject*> subtree;
    CollectSubtree(subtree);
    // Descendants are told too, as their chain of ancestors changed. The raw pointers become weak
    // handles before the first hook can delete one of them.
    std::vector<ObjectRef<SceneObject>> refs(subtree.begin(), subtree.end());
    for (const auto& ref : refs) {
        for (size_t i = 0; ref && i < ref->_components.size(); ++i) {
            Component::Invoke(*ref->_components[i], &Component::OnTransformParentChanged);
        }
    }
}

SceneObject& Instantiate(const Template& objectTemplate, SceneObject* parent) {
    SCENE_ASSERT(static_cast<bool>(objectTemplate), "an empty template cannot be instantiated");
    return objectTemplate(parent);
}

void Destroy(SceneObject& object) {
    object.Destroy();
}

void DestroyImmediate(SceneObject& object) {
    // Deletion erases entries from the component lists that frame steps walk, so it has to wait
    // until no frame is running.
    SCENE_ASSERT(!FrameLoop::Instance().IsInFrame(),
                 "DestroyImmediate inside a frame: use Destroy, which takes effect at its end");
    Scene::Instance().DestroyNow(object);
}

}  // namespace engine::scene
