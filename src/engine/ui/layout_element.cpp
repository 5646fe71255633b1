/*
 * Stores layout overrides and asks for a new layout whenever one of them really changes. Each
 * setter goes through Assign and then SetDirty, which hands the element's transform to
 * LayoutRebuilder. Switching the component on or off does the same, because its answers then
 * appear or vanish for whoever lays the element out. Nothing is recomputed here: the mark waits
 * for a later pass.
 */
#include "engine/ui/layout_element.h"

#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

namespace {

// Tells whether the field changed, so that writing 40 over 40 costs no rebuild.
template <typename T>
bool Assign(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void LayoutElement::SetIsIgnoringLayout(bool isIgnore) {
    if (Assign(_isIgnoreLayout, isIgnore)) {
        SetDirty();
    }
}

void LayoutElement::SetMinWidth(float value) {
    if (Assign(_minWidth, value)) {
        SetDirty();
    }
}

void LayoutElement::SetMinHeight(float value) {
    if (Assign(_minHeight, value)) {
        SetDirty();
    }
}

void LayoutElement::SetPreferredWidth(float value) {
    if (Assign(_preferredWidth, value)) {
        SetDirty();
    }
}

void LayoutElement::SetPreferredHeight(float value) {
    if (Assign(_preferredHeight, value)) {
        SetDirty();
    }
}

void LayoutElement::SetFlexibleWidth(float value) {
    if (Assign(_flexibleWidth, value)) {
        SetDirty();
    }
}

void LayoutElement::SetFlexibleHeight(float value) {
    if (Assign(_flexibleHeight, value)) {
        SetDirty();
    }
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (Assign(_layoutPriority, priority)) {
        SetDirty();
    }
}

void LayoutElement::OnEnable() {
    SetDirty();
}

void LayoutElement::OnDisable() {
    SetDirty();
}

// The parent group reads these values; the element itself has nothing to lay out.
void LayoutElement::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

}  // namespace engine::ui
