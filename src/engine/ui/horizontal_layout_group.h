#pragma once

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine::ui {

// Children side by side from the left, padding around them and spacing between.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine::ui
