#pragma once

#include <vector>

#include "engine/scene/object_ref.h"
#include "engine/ui/color_block.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_pointer_down_handler.h"
#include "engine/ui/i_pointer_up_handler.h"

namespace engine::ui {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// The base of the controls that take presses: it holds the interactable switch and tints its
// target graphic by state (highlighted: a mouse rests over it without a press), and its
// content graphics (caption, icon) while it is disabled. A control is interactable when its own
// switch is on and no canvas group above it has interaction off; one that is not still catches
// presses (they do not fall through to what lies below) but ignores them.
class Selectable : public scene::Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool IsInteractable() const { return _isInteractable; }
    void SetIsInteractable(bool isInteractable);
    // Own switch, the canvas groups above, and active and enabled.
    bool IsInteractableInHierarchy() const;

    // The graphic that shows the state; by default the first graphic on the same object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    // A graphic that fades with the control when it is disabled; kept until the control goes.
    void AddContentGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    SelectionState CurrentState() const;
    bool IsPressed() const { return _isPointerDown && IsInteractableInHierarchy(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The state can change without a call here (a canvas group above); check every frame.
    void Update() override;
    // Applies the state's tint now.
    void ApplyState();

private:
    bool _isInteractable = true;
    bool _isPointerDown = false;
    bool _isTargetSet = false;
    scene::ObjectRef<Graphic> _targetGraphic;
    std::vector<scene::ObjectRef<Graphic>> _contentGraphics;
    ColorBlock _colors;
    SelectionState _appliedState = SelectionState::Normal;
    bool _isStateApplied = false;
};

}  // namespace engine::ui
