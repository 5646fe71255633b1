/*
 * Checks rectangle arithmetic, child removal and size notifications on real elements under an
 * unscaled canvas. The geometry tests place elements with known anchors, pivots and sizes, call a
 * helper and compare the resulting rectangles. The removal and notification tests also run frames,
 * since their effects are observed only once a frame has passed.
 */
#include "widgets/rect_transform_extensions.h"

#include <gtest/gtest.h>

#include "layout_helpers_test.h"
#include "widgets/on_rect_transform_size_changed_notifier.h"
#include "widgets/transform_extensions.h"

namespace widgets::testing {
namespace {

using engine::math::Rect;
using engine::math::Vector2;
using engine::scene::SceneObject;

class RectTransformExtensionsTest : public LayoutHelpersTest {};

TEST_F(RectTransformExtensionsTest,
       AnchoredPositionWithPivotLeadsFromTheLowerLeftCornerToTheAnchor) {
    SceneObject& element = MakeElement("Element", *canvas, {0, 0, 0, 0});
    engine::scene::RectTransform& transform = element.Transform();
    transform.SetSizeDelta({200, 100});
    transform.SetPivot({0.25f, 1});
    transform.SetAnchoredPosition({30, -40});
    // The result is pivot times size minus the anchored position: 0.25 * 200 - 30 = 20 across and
    // 1 * 100 + 40 = 140 up.
    EXPECT_EQ(RectTransformExtensions::GetAnchoredPositionWithPivot(transform), Vector2(20, 140));
}

TEST_F(RectTransformExtensionsTest, MovingThePivotKeepsTheEdgesWhereTheyWere) {
    const struct {
        Vector2 from;
        Vector2 to;
        Vector2 positionChange;
    } cases[] = {
        {{0.5f, 1}, {0.5f, 0}, {0, -100}},  // a 100-tall element: lowered by its height
        {{0, 0}, {1, 1}, {200, 100}},
        {{0.5f, 0.5f}, {0.2f, 0.9f}, {-60, 40}},
    };
    // The position has to change by (to - from) times the size, here 200 by 100. In the last case
    // that is (0.2 - 0.5) * 200 = -60 and (0.9 - 0.5) * 100 = 40.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.to));
        SceneObject& element = MakeElement("Element", *canvas, {0, 0, 200, 100});
        engine::scene::RectTransform& transform = element.Transform();
        transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        transform.SetPivot(c.from);
        transform.SetAnchoredPosition({10, 20});
        // Taken before the call, as the edges are compared with where they stood under the old
        // pivot.
        Rect before = transform.WorldRect();

        RectTransformExtensions::SetPivotWithSamePosition(transform, c.to);
        EXPECT_EQ(transform.Pivot(), c.to);
        EXPECT_EQ(transform.WorldRect(), before);
        Vector2 change = transform.AnchoredPosition() - Vector2(10, 20);
        EXPECT_NEAR(change.x, c.positionChange.x, 1e-3);
        EXPECT_NEAR(change.y, c.positionChange.y, 1e-3);
    }
}

TEST_F(RectTransformExtensionsTest, CopyingSizeAndPositionPutsTheTargetOverTheSource) {
    SceneObject& parent = MakeElement("Parent", *canvas, {50, 60, 400, 300});
    SceneObject& from = engine::scene::SceneObject::Create("From", &parent);
    from.Transform().SetAnchors({0.1f, 0.2f}, {0.6f, 0.5f});  // stretched: size from anchors
    from.Transform().SetPivot({0.3f, 0.7f});
    from.Transform().SetAnchoredPosition({5, -8});
    from.Transform().SetSizeDelta({10, 20});
    // The target shares the parent but starts with other anchors, another pivot and a 1 by 1 size,
    // so a match can only come from the copy. The source measures 0.5 * 400 + 10 = 210 by 0.3 *
    // 300 + 20 = 110.
    SceneObject& to = MakeElement("To", parent, {0, 0, 1, 1});

    RectTransformExtensions::CopySizeAndPositionTo(from.Transform(), to.Transform());
    EXPECT_EQ(to.Transform().Rect(), from.Transform().Rect());
    EXPECT_EQ(to.Transform().WorldRect(), from.Transform().WorldRect());
    EXPECT_EQ(to.Transform().AnchorMin(), from.Transform().AnchorMin());
    EXPECT_EQ(to.Transform().Pivot(), from.Transform().Pivot());
}

TEST_F(RectTransformExtensionsTest, DestroyAllChildsTakesEveryChildAtTheEndOfTheFrame) {
    SceneObject& parent = MakeElement("Parent", *canvas, {0, 0, 100, 100});
    for (int i = 0; i < 4; ++i) {
        MakeElement("Child" + std::to_string(i), parent, {0, 0, 10, 10});
    }
    TransformExtensions::DestroyAllChilds(parent.Transform());
    // Still in place during the frame, so loops over the children keep valid indices.
    EXPECT_EQ(parent.ChildCount(), 4u);
    // The last child is already marked as destroyed although it still counts as a child until the
    // frame ends.
    EXPECT_TRUE(parent.Child(3).IsDestroyed());
    harness.RunFrame();
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_FALSE(parent.IsDestroyed());
}

TEST_F(RectTransformExtensionsTest, TheNotifierTellsOfSizeChangesOnly) {
    SceneObject& parent = MakeElement("Parent", *canvas, {0, 0, 100, 100});
    SceneObject& element = engine::scene::SceneObject::Create("Element", &parent);
    element.Transform().SetAnchors({0, 0}, {1, 1});
    element.Transform().SetSizeDelta({0, 0});
    int changes = 0;
    element.AddComponent<OnRectTransformSizeChangedNotifier>().OnRectTransformSizeChanged.Subscribe(
        [&] { ++changes; });
    harness.RunFrame();
    // Notifications raised while the element is first laid out do not count, so the counter starts
    // again here.
    changes = 0;

    parent.Transform().SetAnchoredPosition({30, 30});  // moves, same size
    harness.RunFrame();
    EXPECT_EQ(changes, 0);
    parent.Transform().SetSizeDelta({150, 100});  // the parent's size stretches the element
    harness.RunFrame();
    EXPECT_EQ(changes, 1);
    // The element's own size delta now shortens it from 100 to 90 while the parent stays as it is.
    element.Transform().SetSizeDelta({0, -10});
    harness.RunFrame();
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace widgets::testing
