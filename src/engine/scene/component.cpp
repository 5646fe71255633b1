/*
 * Turns changes of a component's own flag and of its object's state into OnEnable and OnDisable
 * calls, with exceptions from hooks stopped in Invoke.
 */
#include "engine/scene/component.h"

#include <exception>

#include "engine/core/unhandled_exception.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace engine::scene {

RectTransform& Component::Transform() const {
    return _object->Transform();
}

void Component::SetEnabled(bool isEnabled) {
    if (_isEnabled == isEnabled) {
        return;
    }
    _isEnabled = isEnabled;
    // Drawn, updated or not: a waiting host must run a frame.
    FrameLoop::Instance().RequestFrame();
    SyncEnabledState();
}

bool Component::IsActiveAndEnabled() const {
    return _isEnabled && _object != nullptr && _object->IsActiveInHierarchy();
}

void Component::Invoke(Component& component, void (Component::*hook)()) {
    try {
        (component.*hook)();
    } catch (...) {
        core::ReportUnhandledException(std::current_exception());
    }
}

void Component::SyncEnabledState() {
    // An object being deleted counts as inactive, so the sync in Scene::DestroyTree sends
    // OnDisable to whatever was still enabled.
    bool isActive = IsActiveAndEnabled() && !_object->_isBeingDeleted;
    if (isActive == _isEnableNotified) {
        return;
    }
    // Recorded before the hook runs: a hook that calls SetEnabled comes back here and must compare
    // with the new state.
    _isEnableNotified = isActive;
    Invoke(*this, isActive ? &Component::OnEnable : &Component::OnDisable);
}

}  // namespace engine::scene
