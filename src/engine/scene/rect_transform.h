#pragma once

#include <array>
#include <cstdint>

#include "engine/math/affine2.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::scene {

class SceneObject;

// Where an element sits inside its parent's rectangle R (y up):
//   anchor rect  = R.min + anchorMin × R.size … R.min + anchorMax × R.size
//   size         = (anchorMax − anchorMin) × R.size + sizeDelta
//   ref          = lerp(anchorRect.min, anchorRect.max, pivot)
//   pivot point  = ref + anchoredPosition                 (in the parent's local space)
//   rect         = (−pivot.x × size.x, −pivot.y × size.y, size)   (local: the pivot is the origin)
// then the element's local space is rotated (degrees, counter-clockwise) and scaled about the
// pivot. A root's R is the empty rectangle at the origin, so its size is its size delta and its
// pivot stands at its anchored position. "World" is the root's parent space: a root canvas's
// space in interface units.
//
// Derived values are cached and recomputed lazily; Version() changes whenever the rect or the
// local-to-world transform actually changed, so layout and drawing can tell what moved.
class RectTransform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Bottom, Top };

    explicit RectTransform(SceneObject& owner);
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    SceneObject& Object() const { return _owner; }
    RectTransform* Parent() const;

    math::Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(math::Vector2 value);
    math::Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(math::Vector2 value);
    // Both anchors at once (one change instead of two).
    void SetAnchors(math::Vector2 min, math::Vector2 max);
    math::Vector2 Pivot() const { return _pivot; }
    void SetPivot(math::Vector2 value);
    math::Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(math::Vector2 value);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
    math::Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(math::Vector2 value);
    math::Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(math::Vector3 value);
    void SetLocalScale(math::Vector2 value) { SetLocalScale(math::Vector3(value, 1)); }
    // Degrees about the axis into the screen; positive turns counter-clockwise.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    void Rotate(float degrees) { SetLocalRotation(_localRotation + degrees); }

    // The lower-left and upper-right corners relative to the anchors' corners.
    math::Vector2 OffsetMin() const;
    void SetOffsetMin(math::Vector2 value);
    math::Vector2 OffsetMax() const;
    void SetOffsetMax(math::Vector2 value);

    // The element's rectangle in its own local space (the pivot is the origin).
    math::Rect Rect() const;
    // sizeDelta[axis] = size − (anchorMax − anchorMin)[axis] × R.size[axis]; the pivot stays.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one parent edge, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The pivot point in the parent's local space, and moving it there (changes the anchored
    // position only).
    math::Vector2 LocalPosition() const;
    void SetLocalPosition(math::Vector2 value);
    // The pivot point in world space, and moving it there.
    math::Vector2 Position() const;
    void SetPosition(math::Vector2 world);

    math::Affine2 LocalToParent() const;
    math::Affine2 LocalToWorld() const;
    math::Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    math::Vector2 TransformPoint(math::Vector2 local) const { return LocalToWorld().Apply(local); }
    math::Vector2 InverseTransformPoint(math::Vector2 world) const {
        return WorldToLocal().Apply(world);
    }
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<math::Vector2, 4> WorldCorners() const;
    // The axis-aligned bounds of the world corners.
    math::Rect WorldRect() const;

    // Changes whenever Rect() or LocalToWorld() changes value.
    uint64_t Version() const;

private:
    friend class SceneObject;
    friend class Scene;

    enum class Change { Placement, Size };

    // The parent's rect, or the empty rect at the origin for a root.
    math::Rect ParentRect() const;
    void EnsureRect() const;
    void EnsureMatrix() const;
    // Marks this transform and its subtree for recomputation; a Size change also queues the
    // subtree for the size step.
    void Invalidate(Change change);
    void InvalidateSubtree(Change change);
    void QueueSizeCheck() const;
    // Takes the current size as the already-notified one (a new object).
    void AcceptCurrentSize();

    SceneObject& _owner;
    math::Vector2 _anchorMin{0.5f, 0.5f};
    math::Vector2 _anchorMax{0.5f, 0.5f};
    math::Vector2 _pivot{0.5f, 0.5f};
    math::Vector2 _anchoredPosition{0, 0};
    math::Vector2 _sizeDelta{100, 100};
    math::Vector3 _localScale{1, 1, 1};
    float _localRotation = 0;

    mutable math::Rect _rect;
    mutable math::Affine2 _localToParent;
    mutable math::Affine2 _localToWorld;
    mutable uint64_t _version = 0;
    mutable bool _isRectDirty = true;
    mutable bool _isMatrixDirty = true;
    mutable bool _isSizeCheckQueued = false;
    math::Vector2 _notifiedSize;
};

}  // namespace engine::scene
