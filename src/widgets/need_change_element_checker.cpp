/*
 * Supplies the measurements from which subclasses decide whether to add or remove list elements.
 * Recalculate stores the content's position, while size and pivot are read from the live transform
 * at each query, so Recalculate has to run again after the content moves.
 */
#include "widgets/need_change_element_checker.h"

#include "engine/core/approximately.h"
#include "widgets/rect_transform_extensions.h"

namespace widgets {

NeedChangeElementChecker::NeedChangeElementChecker(engine::scene::RectTransform& transform,
                                                   int axis)
    : _axis(axis), _transform(transform.Object()) {}

void NeedChangeElementChecker::Recalculate() {
    // If the content is gone, the last stored position stays as it was.
    if (engine::scene::SceneObject* content = _transform.Get()) {
        _anchoredPositionWithPivot =
            RectTransformExtensions::GetAnchoredPositionWithPivot(content->Transform());
    }
}

bool NeedChangeElementChecker::IsPivotAtTopPosition() const {
    return IsPivotAt(_topPivotValue);
}

bool NeedChangeElementChecker::IsPivotAtBottomPosition() const {
    return IsPivotAt(_bottomPivotValue);
}

float NeedChangeElementChecker::ContentSize() const {
    const engine::scene::SceneObject* content = _transform.Get();
    // This is the actual rectangle size, whereas the stored position is built from the size delta;
    // the two agree while the content's anchors coincide along the axis.
    return content != nullptr ? content->Transform().Rect().Size()[_axis] : 0.0f;
}

bool NeedChangeElementChecker::IsPivotAt(float value) const {
    const engine::scene::SceneObject* content = _transform.Get();
    return content != nullptr &&
           engine::core::Approximately(content->Transform().Pivot()[_axis], value);
}

}  // namespace widgets
