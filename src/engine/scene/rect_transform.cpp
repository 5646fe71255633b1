#include "engine/scene/rect_transform.h"

#include <algorithm>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine::scene {

using math::Affine2;
using math::Vector2;

RectTransform::RectTransform(SceneObject& owner) : _owner(owner) {}

RectTransform* RectTransform::Parent() const {
    return _owner._parent != nullptr ? &_owner._parent->_transform : nullptr;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, _anchorMax);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(_anchorMin, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) {
        return;
    }
    _anchorMin = min;
    _anchorMax = max;
    Invalidate(Change::Size);
}

// The pivot moves the rect within its own space and so the children's parent rect: their
// placement must be recomputed (their sizes do not change; the size step will find that).
void RectTransform::SetPivot(Vector2 value) {
    if (value == _pivot) {
        return;
    }
    _pivot = value;
    Invalidate(Change::Size);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (value == _anchoredPosition) {
        return;
    }
    _anchoredPosition = value;
    // The position does not enter the rect's formula, so only matrices need recomputing and no
    // size check is queued.
    Invalidate(Change::Placement);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == _sizeDelta) {
        return;
    }
    _sizeDelta = value;
    Invalidate(Change::Size);
}

void RectTransform::SetLocalScale(math::Vector3 value) {
    if (value == _localScale) {
        return;
    }
    _localScale = value;
    // The scale's z takes part in the comparison above, but only x and y reach the matrix.
    Invalidate(Change::Placement);
}

void RectTransform::SetLocalRotation(float degrees) {
    if (degrees == _localRotation) {
        return;
    }
    _localRotation = degrees;
    Invalidate(Change::Placement);
}

Vector2 RectTransform::OffsetMin() const {
    // With position 0, size delta 100 and pivot 0.5 this gives -50, and OffsetMax gives 50.
    return _anchoredPosition - _sizeDelta * _pivot;
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + _sizeDelta * (Vector2::One() - _pivot);
}

// Moving one corner keeps the other where it is: the size changes by the offset, and the
// pivot follows by its share of it.
void RectTransform::SetOffsetMin(Vector2 value) {
    // From offsets -50 and 50 with pivot 0.5, setting the minimum to -70 gives offset -20, size
    // delta 120 and position -10. The maximum is then -10 + 60 = 50, as before.
    Vector2 offset = value - OffsetMin();
    Vector2 sizeDelta = _sizeDelta - offset;
    Vector2 position = _anchoredPosition + offset * (Vector2::One() - _pivot);
    SetSizeDelta(sizeDelta);
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - OffsetMax();
    Vector2 sizeDelta = _sizeDelta + offset;
    // The pivot's share is the plain pivot here, because the lower corner is the one that stays:
    // moving the maximum from 50 to 70 with pivot 0.5 shifts the position by 10.
    Vector2 position = _anchoredPosition + offset * _pivot;
    SetSizeDelta(sizeDelta);
    SetAnchoredPosition(position);
}

math::Rect RectTransform::Rect() const {
    EnsureRect();
    return _rect;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 sizeDelta = _sizeDelta;
    // With a parent 400 wide and anchors 0 and 1, a size of 300 stores -100. The result fits the
    // parent's present size only: if the parent grows to 500, the element becomes 400 wide.
    sizeDelta[i] = size - (_anchorMax[i] - _anchorMin[i]) * ParentRect().Size()[i];
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    bool isFarEdge = edge == Edge::Right || edge == Edge::Top;
    float anchor = isFarEdge ? 1.0f : 0.0f;
    Vector2 anchorMin = _anchorMin;
    Vector2 anchorMax = _anchorMax;
    Vector2 sizeDelta = _sizeDelta;
    Vector2 position = _anchoredPosition;
    anchorMin[i] = anchor;
    anchorMax[i] = anchor;
    sizeDelta[i] = size;
    // For the right edge with inset 10, size 100 and pivot 0.5 the position is -60, so the
    // element's right side lies at -60 + 50 = -10 from that edge. The other axis keeps its values.
    position[i] = isFarEdge ? -inset - size * (1 - _pivot[i]) : inset + size * _pivot[i];
    SetAnchors(anchorMin, anchorMax);
    SetSizeDelta(sizeDelta);
    SetAnchoredPosition(position);
}

Vector2 RectTransform::LocalPosition() const {
    math::Rect parent = ParentRect();
    Vector2 anchorMin = parent.Min() + _anchorMin * parent.Size();
    Vector2 anchorMax = parent.Min() + _anchorMax * parent.Size();
    // The anchor reference point: the anchor rect's point at the pivot's fractions.
    Vector2 reference = anchorMin + (anchorMax - anchorMin) * _pivot;
    return reference + _anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 value) {
    // The difference in brackets is the anchor reference point. If that is 50, a target of 80
    // gives an anchored position of 30.
    SetAnchoredPosition(value - (LocalPosition() - _anchoredPosition));
}

Vector2 RectTransform::Position() const {
    EnsureMatrix();
    // The pivot is the local origin, so the matrix's translation is its world position.
    return {_localToWorld.tx, _localToWorld.ty};
}

void RectTransform::SetPosition(Vector2 world) {
    RectTransform* parent = Parent();
    // A root's parent space is world space, so its point needs no conversion.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

Affine2 RectTransform::LocalToParent() const {
    EnsureMatrix();
    return _localToParent;
}

Affine2 RectTransform::LocalToWorld() const {
    EnsureMatrix();
    return _localToWorld;
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    math::Rect rect = Rect();
    Affine2 toWorld = LocalToWorld();
    return {toWorld.Apply({rect.XMin(), rect.YMin()}), toWorld.Apply({rect.XMin(), rect.YMax()}),
            toWorld.Apply({rect.XMax(), rect.YMax()}), toWorld.Apply({rect.XMax(), rect.YMin()})};
}

math::Rect RectTransform::WorldRect() const {
    auto corners = WorldCorners();
    // Starts from a real corner, not from zero, so that the origin is not pulled into the bounds.
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    for (const Vector2& corner : corners) {
        min = Vector2::Min(min, corner);
        max = Vector2::Max(max, corner);
    }
    return math::Rect::FromMinMax(min, max);
}

uint64_t RectTransform::Version() const {
    // Applies pending changes before the counter is read. This covers the rect too, as a dirty
    // rect comes with a dirty matrix.
    EnsureMatrix();
    return _version;
}

math::Rect RectTransform::ParentRect() const {
    RectTransform* parent = Parent();
    return parent != nullptr ? parent->Rect() : math::Rect();
}

void RectTransform::EnsureRect() const {
    if (!_isRectDirty) {
        return;
    }
    // ParentRect cleans the parent's rect first, so a clean rect never sits below a dirty one.
    // Size 100 with pivot 0.5 gives a rect from -50 to 50.
    Vector2 size = (_anchorMax - _anchorMin) * ParentRect().Size() + _sizeDelta;
    math::Rect rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
    // A recomputation that ends in the same rect leaves the version alone, so readers see no
    // change.
    if (rect != _rect) {
        _rect = rect;
        ++_version;
    }
    _isRectDirty = false;
}

void RectTransform::EnsureMatrix() const {
    if (!_isMatrixDirty) {
        return;
    }
    // A dirty matrix may sit below a dirty rect; cleaning in this order keeps the rule that
    // a dirty transform has only dirty descendants.
    EnsureRect();
    Vector2 scale{_localScale.x, _localScale.y};
    Affine2 toParent = Affine2::TranslateRotateScale(LocalPosition(), _localRotation, scale);
    RectTransform* parent = Parent();
    // The local transform applies first, then the parent's. LocalToWorld cleans the parent's
    // matrix on the way, and so on up to the root.
    Affine2 toWorld = parent != nullptr ? parent->LocalToWorld() * toParent : toParent;
    if (toParent != _localToParent || toWorld != _localToWorld) {
        _localToParent = toParent;
        _localToWorld = toWorld;
        ++_version;
    }
    _isMatrixDirty = false;
}

void RectTransform::Invalidate(Change change) {
    // Moved or resized: the picture may change, so a waiting host must run a frame (a size
    // change also queues a size check, which asks for one in any case).
    FrameLoop::Instance().RequestRedraw();
    InvalidateSubtree(change);
}

// Invariant: a transform whose rect (or matrix) is dirty has only descendants whose rect (or
// matrix) is dirty too, so marking stops at the first one already marked. Every rect-dirty
// transform is queued for the size step.
void RectTransform::InvalidateSubtree(Change change) {
    bool isSizeChange = change == Change::Size;
    // A Size change must test the rect flag: after a Placement change the matrix is already dirty,
    // but the rects below still need marking and queueing.
    if (isSizeChange ? _isRectDirty : _isMatrixDirty) {
        return;
    }
    if (isSizeChange) {
        _isRectDirty = true;
        QueueSizeCheck();
    }
    _isMatrixDirty = true;
    for (const auto& child : _owner._children) {
        // Children are marked even when their anchors coincide and their size cannot change,
        // because their reference point depends on this rect.
        child->_transform.InvalidateSubtree(change);
    }
}

void RectTransform::QueueSizeCheck() const {
    if (_isSizeCheckQueued || _owner._isBeingDeleted) {
        return;
    }
    // Keeps the owner from being queued twice when its rect is read, and so cleaned, between two
    // size changes.
    _isSizeCheckQueued = true;
    Scene::Instance().QueueSizeCheck(_owner);
}

void RectTransform::AcceptCurrentSize() {
    // Rect() recomputes a dirty rect first, so the stored size is never a stale one.
    _notifiedSize = Rect().Size();
}

}  // namespace engine::scene
