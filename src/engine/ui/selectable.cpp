/*
 * Works out a control's state from its switch, its press flag and the event system's hover, and
 * tints its graphics to match. The setters and pointer handlers change a field and then call
 * ApplyState, which Update also calls to catch changes made elsewhere. ApplyState skips a state it
 * has already applied, so whatever alters the colours or the graphics must clear _isStateApplied
 * first.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

void Selectable::SetIsInteractable(bool isInteractable) {
    if (_isInteractable == isInteractable) {
        return;
    }
    _isInteractable = isInteractable;
    if (!isInteractable) {
        // Forgetting the press keeps the control from looking pressed again if it is switched back
        // on before the pointer lifts.
        _isPointerDown = false;
    }
    ApplyState();
}

bool Selectable::IsInteractableInHierarchy() const {
    return _isInteractable && IsActiveAndEnabled() && CanvasGroup::IsInteractionAllowedAt(Object());
}

Graphic* Selectable::TargetGraphic() const {
    // A target set explicitly to null means no target at all; the lookup on the same object is
    // used only until a target has been set.
    if (_isTargetSet) {
        return _targetGraphic.Get();
    }
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets its plain look back. This must run before the field is overwritten,
    // because TargetGraphic reads it.
    if (Graphic* old = TargetGraphic(); old != nullptr && old != graphic) {
        old->SetTintMultiplier(math::Color::White());
    }
    _targetGraphic = graphic;
    _isTargetSet = true;
    _isStateApplied = false;
    ApplyState();
}

void Selectable::AddContentGraphic(Graphic* graphic) {
    _contentGraphics.emplace_back(graphic);
    _isStateApplied = false;
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    _isStateApplied = false;
    ApplyState();
}

// The order ranks the states: disabled beats pressed, and pressed beats highlighted.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractableInHierarchy()) {
        return SelectionState::Disabled;
    }
    if (_isPointerDown) {
        return SelectionState::Pressed;
    }
    return EventSystem::Instance().IsHovered(Object()) ? SelectionState::Highlighted
                                                       : SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy()) {
        return;
    }
    _isPointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Unlike the press, the release does not ask whether the control is interactable, so a press
    // also ends on a control that was blocked meanwhile.
    if (eventData.button != PointerButton::Left) {
        return;
    }
    _isPointerDown = false;
    ApplyState();
}

void Selectable::Awake() {
    _isStateApplied = false;
}

void Selectable::OnEnable() {
    _isStateApplied = false;
    ApplyState();
}

void Selectable::OnDisable() {
    _isPointerDown = false;
    // The tints return to white rather than to the disabled colour, and clearing the flag at the
    // end makes the next OnEnable apply the state afresh.
    if (Graphic* target = TargetGraphic()) {
        target->SetTintMultiplier(math::Color::White());
    }
    for (const scene::ObjectRef<Graphic>& content : _contentGraphics) {
        if (Graphic* graphic = content.Get()) {
            graphic->SetTintMultiplier(math::Color::White());
        }
    }
    _isStateApplied = false;
}

void Selectable::Update() {
    ApplyState();
}

void Selectable::ApplyState() {
    const SelectionState state = CurrentState();
    if (_isStateApplied && state == _appliedState) {
        return;
    }
    Graphic* target = TargetGraphic();
    // Nothing is marked as applied here, so a later Update tries again once a target exists.
    if (target == nullptr) {
        return;
    }
    math::Color tint = _colors.normalColor;
    if (state == SelectionState::Highlighted) {
        tint = _colors.highlightedColor;
    } else if (state == SelectionState::Pressed) {
        tint = _colors.pressedColor;
    } else if (state == SelectionState::Disabled) {
        tint = _colors.disabledColor;
    }
    const float m = _colors.colorMultiplier;
    // The multiplier scales alpha as well: 1.5 turns an alpha of 0.5 into 0.75. Content graphics
    // are not multiplied.
    target->SetTintMultiplier({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
    const math::Color content =
        state == SelectionState::Disabled ? _colors.disabledContentColor : math::Color::White();
    for (const scene::ObjectRef<Graphic>& reference : _contentGraphics) {
        if (Graphic* graphic = reference.Get()) {
            graphic->SetTintMultiplier(content);
        }
    }
    _appliedState = state;
    _isStateApplied = true;
}

}  // namespace engine::ui
