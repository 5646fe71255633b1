#pragma once

#include "engine/scene/component.h"

namespace engine::ui {

// Opacity and input switches for a subtree. Alpha multiplies down the tree (groups nest); with
// IsBlocksRaycasts off nothing below is a raycast target, so presses fall through to what lies
// underneath; with IsInteractable off buttons, toggles, sliders, scrollbars and dropdowns
// below ignore input but still catch it (presses do not fall through).
class CanvasGroup : public scene::Component {
public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool IsInteractable() const { return _isInteractable; }
    // The selectables below show the change in their next update: a waiting host runs it.
    void SetIsInteractable(bool isInteractable);
    bool IsBlocksRaycasts() const { return _isBlocksRaycasts; }
    void SetIsBlocksRaycasts(bool isBlocksRaycasts) { _isBlocksRaycasts = isBlocksRaycasts; }

    // The product of the enabled groups' alphas at and above the object.
    static float AlphaAt(const scene::SceneObject& object);
    // False when an enabled group at or above the object has its hit-test switch off.
    static bool IsRaycastAllowedAt(const scene::SceneObject& object);
    // False when an enabled group at or above the object is not interactable.
    static bool IsInteractionAllowedAt(const scene::SceneObject& object);

private:
    float _alpha = 1;
    bool _isInteractable = true;
    bool _isBlocksRaycasts = true;
};

}  // namespace engine::ui
