#pragma once

#include "engine/scene/component.h"
#include "engine/ui/i_layout_controller.h"

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sets its own element's size, per axis, to its minimum or preferred layout size (with the
// current anchors: the pivot stays put). A list's content grows with its children this way.
class ContentSizeFitter : public scene::Component, public ILayoutController {
public:
    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode fit);
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode fit);

    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }
    bool IsSelfController() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    void FitAlongAxis(int axis);
    void SetDirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
