#pragma once

#include "widgets/need_change_element_checker.h"

namespace widgets {

// A list that scrolls along x; its top end is the left one. Leading extent P.x (content left of
// the reference point), trailing extent S − P.x (content right of it). The pivot sits at the
// right edge (1) while the left end changes and at the left edge (0) while the right end does.
class HorizontalNeedChangeElementChecker : public NeedChangeElementChecker {
public:
    explicit HorizontalNeedChangeElementChecker(engine::scene::RectTransform& transform);

    bool NeedAddAtTop() const override;
    bool NeedRemoveAtTop() const override;
    bool NeedAddAtBottom() const override;
    bool NeedRemoveAtBottom() const override;

private:
    float LeadingExtent() const;
    float TrailingExtent() const;
};

}  // namespace widgets
