#pragma once

#include "widgets/need_change_element_checker.h"

namespace widgets {

// A list that scrolls along y; its top end is the upper one. Leading extent S − P.y (content
// above the reference point), trailing extent P.y (content below it). The pivot sits at the
// bottom edge (0) while the top end changes and at the top edge (1) while the bottom end does.
class VerticalNeedChangeElementChecker : public NeedChangeElementChecker {
public:
    explicit VerticalNeedChangeElementChecker(engine::scene::RectTransform& transform);

    bool NeedAddAtTop() const override;
    bool NeedRemoveAtTop() const override;
    bool NeedAddAtBottom() const override;
    bool NeedRemoveAtBottom() const override;

private:
    float LeadingExtent() const;
    float TrailingExtent() const;
};

}  // namespace widgets
