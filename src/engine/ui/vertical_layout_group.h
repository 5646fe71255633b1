#pragma once

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine::ui {

// Children stacked from the top down, padding around them and spacing between.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine::ui
