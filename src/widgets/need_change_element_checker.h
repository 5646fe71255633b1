#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace widgets {

// The threshold tests of a recycling list along one scroll axis.
//
// P is the content's pivot-relative position (size × pivot − anchored position): how far its
// lower-left corner lies below and to the left of its anchor reference point. From P and the
// content's size S along the axis an orientation derives two extents, the content beyond the
// reference point toward the top end (leading) and toward the bottom end (trailing), and compares
// them strictly with the two thresholds, which are in screen pixels.
//
// Recalculate() refreshes P; the queries read the stored P but the current size.
class NeedChangeElementChecker {
public:
    virtual ~NeedChangeElementChecker() = default;
    NeedChangeElementChecker(const NeedChangeElementChecker&) = delete;
    NeedChangeElementChecker& operator=(const NeedChangeElementChecker&) = delete;

    // 0 = x (horizontal), 1 = y (vertical).
    int Axis() const { return _axis; }
    float DeltaForElementShow() const { return _deltaForElementShow; }
    void SetDeltaForElementShow(float pixels) { _deltaForElementShow = pixels; }
    float DeltaForElementHide() const { return _deltaForElementHide; }
    void SetDeltaForElementHide(float pixels) { _deltaForElementHide = pixels; }
    // The content's pivot along the axis while the top end, or the bottom end, changes.
    float TopPivotValue() const { return _topPivotValue; }
    void SetTopPivotValue(float value) { _topPivotValue = value; }
    float BottomPivotValue() const { return _bottomPivotValue; }
    void SetBottomPivotValue(float value) { _bottomPivotValue = value; }

    virtual bool NeedAddAtTop() const = 0;
    virtual bool NeedRemoveAtTop() const = 0;
    virtual bool NeedAddAtBottom() const = 0;
    virtual bool NeedRemoveAtBottom() const = 0;
    virtual void Recalculate();
    // Whether the content's pivot along the axis is (approximately) the top or bottom value.
    virtual bool IsPivotAtTopPosition() const;
    virtual bool IsPivotAtBottomPosition() const;

    // The pivot-relative position as the last Recalculate found it.
    engine::math::Vector2 AnchoredPositionWithPivot() const { return _anchoredPositionWithPivot; }

protected:
    NeedChangeElementChecker(engine::scene::RectTransform& transform, int axis);

    // False once the content has been destroyed; the queries then all answer false.
    bool HasContent() const { return _transform.IsAlive(); }
    // The content's current size along the axis (0 without content).
    float ContentSize() const;
    bool IsLess(float extent) const { return HasContent() && extent < _deltaForElementShow; }
    bool IsMore(float extent) const { return HasContent() && extent > _deltaForElementHide; }

private:
    bool IsPivotAt(float value) const;

    int _axis;
    float _deltaForElementShow = 0;
    float _deltaForElementHide = 0;
    float _topPivotValue = 0;
    float _bottomPivotValue = 1;
    engine::scene::ObjectRef<engine::scene::SceneObject> _transform;
    engine::math::Vector2 _anchoredPositionWithPivot;
};

}  // namespace widgets
