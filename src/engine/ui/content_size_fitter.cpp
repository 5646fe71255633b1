/*
 * Asks for a layout rebuild when a fit mode, the enabled state or the rectangle changes, and
 * leaves the resizing to the layout pass, which calls back once per axis. Setters therefore never
 * change the size themselves.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"

namespace engine::ui {

void ContentSizeFitter::SetHorizontalFit(FitMode fit) {
    // Setting the mode already held requests no rebuild.
    if (_horizontalFit == fit) {
        return;
    }
    _horizontalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode fit) {
    if (_verticalFit == fit) {
        return;
    }
    _verticalFit = fit;
    SetDirty();
}

void ContentSizeFitter::OnEnable() {
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    SetDirty();
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    SetDirty();
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    // The size is left as it stands, so going back to Unconstrained keeps the last fitted size.
    if (fit == FitMode::Unconstrained) {
        return;
    }
    scene::RectTransform& rect = Transform();
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                               : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(
        axis == 0 ? scene::RectTransform::Axis::Horizontal : scene::RectTransform::Axis::Vertical,
        size);
}

void ContentSizeFitter::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

}  // namespace engine::ui
