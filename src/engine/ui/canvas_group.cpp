/*
 * Works out how opaque an object is drawn and whether it takes input by walking from it up through
 * its parents and combining the enabled groups found. Nothing is cached, so a changed switch or a
 * new parent counts at the next call. SetAlpha and SetIsInteractable ask for a frame only when the
 * value really changes.
 */
#include "engine/ui/canvas_group.h"

#include "engine/math/mathf.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {

namespace {

// Calls visit for every enabled group at or above the object until it returns false.
template <typename Visit>
void ForEachGroupAbove(const scene::SceneObject& object, Visit visit) {
    for (const scene::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (size_t i = 0; i < at->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(&at->ComponentAt(i));
            // A false from visit ends the whole walk, not just this object's components.
            if (group != nullptr && group->IsEnabled() && !visit(*group)) {
                return;
            }
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    const float clamped = math::Mathf::Clamp01(alpha);
    // Compared after clamping: 1.5 on a group already at 1 asks for no redraw.
    if (clamped != _alpha) {
        _alpha = clamped;
        // Drawn alpha changed: a waiting host must run a frame.
        scene::FrameLoop::Instance().RequestRedraw();
    }
}

void CanvasGroup::SetIsInteractable(bool isInteractable) {
    if (isInteractable != _isInteractable) {
        _isInteractable = isInteractable;
        scene::FrameLoop::Instance().RequestFrame();
    }
}

float CanvasGroup::AlphaAt(const scene::SceneObject& object) {
    float alpha = 1;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::IsRaycastAllowedAt(const scene::SceneObject& object) {
    bool isAllowed = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) {
        // One group with the switch off decides, so the walk stops there.
        isAllowed = group.IsBlocksRaycasts();
        return isAllowed;
    });
    return isAllowed;
}

bool CanvasGroup::IsInteractionAllowedAt(const scene::SceneObject& object) {
    bool isAllowed = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) {
        isAllowed = group.IsInteractable();
        return isAllowed;
    });
    return isAllowed;
}

}  // namespace engine::ui
