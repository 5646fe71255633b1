#include <gtest/gtest.h>

#include <vector>

#include "engine/core/synchronization_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Vector2;

struct ScalerCase {
    Vector2 screen;
    float match;
    float factor;
    bool isMatchingOrientation = false;
};

TEST(CanvasScalerTest, FactorFollowsScreenAgainstReference) {
    const std::vector<ScalerCase> cases = {
        {{1080, 1920}, 0, 1},        // the reference itself
        {{540, 960}, 0, 0.5f},       // the desktop window: half size
        {{720, 1920}, 0, 2.0f / 3},  // a narrow phone: width decides
        {{1080, 960}, 1, 0.5f},      // matching height instead
        {{2160, 960}, 0.5f, 1},      // half-way match in log space: twice as wide, half as tall
        // Held sideways, matched as the same screen upright: its height meets the width.
        {{1280, 720}, 0, 720.0f / 1080, true},
        {{1280, 720}, 0, 1280.0f / 1080, false},
        {{540, 720}, 0, 0.5f, true},  // upright already: as without the switch
    };
    for (const ScalerCase& c : cases) {
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = c.match;
        scaler.isMatchingOrientation = c.isMatchingOrientation;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match << " orientation "
            << c.isMatchingOrientation;
    }
    CanvasScaler broken;
    broken.referenceResolution = {0, 0};
    EXPECT_EQ(broken.ScaleFactorFor({540, 960}), 1);
}

TEST_F(UiTest, RootCanvasCoversTheScreenInInterfaceUnits) {
    render::Screen::Instance().SetPixelSize(540, 960);
    scene::SceneObject& canvas = MakeCanvas("Canvas", 0, true);
    const scene::RectTransform& rect = canvas.Transform();
    // The factor is 540 / 1080 = 0.5, so 540 × 960 pixels make 1080 × 1920 units.
    EXPECT_EQ(rect.Rect().Size(), Vector2(1080, 1920));
    // World space is screen pixels: the canvas's corners are the screen's.
    EXPECT_EQ(rect.WorldRect(), math::Rect(0, 0, 540, 960));
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas.GetComponent<CanvasScaler>()->UnitsToScreen(100.0f), 50);
    EXPECT_FLOAT_EQ(canvas.GetComponent<CanvasScaler>()->ScreenToUnits(50.0f), 100);

    // A new window size is taken at the next frame's input step.
    render::Screen::Instance().SetPixelSize(1080, 1920);
    harness.RunFrame();
    EXPECT_EQ(rect.WorldRect(), math::Rect(0, 0, 1080, 1920));
    // The factor doubled along with the screen, so the size in units stays the same and layouts do
    // not change.
    EXPECT_EQ(rect.Rect().Size(), Vector2(1080, 1920));
}

TEST_F(UiTest, ACanvasMadeDuringAFrameIsLaidOutAtItsScalerInThatFrame) {
    // As pages make theirs: the canvas first, its scaler after, in the middle of a frame (after
    // the input step has fitted the canvases there were).
    render::Screen::Instance().SetPixelSize(540, 960);
    scene::SceneObject* panel = nullptr;
    core::SynchronizationContext::FrameThread().Post([&] {
        scene::SceneObject& canvas = scene::SceneObject::Create("Late");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>().referenceResolution = {270, 480};
        panel = &MakeElement("Panel", canvas, {10, 20, 30, 40});
    });
    harness.RunFrame();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->GetComponentInParent<Canvas>()->ScaleFactor(), 2);
    EXPECT_EQ(panel->Transform().WorldRect(), math::Rect(20, 40, 60, 80));
}

TEST_F(UiTest, ElementPositionsScaleToPixels) {
    scene::SceneObject& canvas = MakeCanvas("Canvas", 0, true);
    scene::SceneObject& panel = MakeElement("Panel", canvas, {100, 200, 300, 400});
    // Position and size are both halved by the factor of 0.5.
    EXPECT_EQ(panel.Transform().WorldRect(), math::Rect(50, 100, 150, 200));
}

TEST_F(UiTest, DrawingCanvasesRunBySortingOrderThenEnabling) {
    Canvas& high = *MakeCanvas("High", 5).GetComponent<Canvas>();
    Canvas& low = *MakeCanvas("Low", -1).GetComponent<Canvas>();
    Canvas& tieFirst = *MakeCanvas("TieFirst", 2).GetComponent<Canvas>();
    Canvas& tieSecond = *MakeCanvas("TieSecond", 2).GetComponent<Canvas>();
    scene::SceneObject& nested = MakeStretched("Nested", tieFirst.Object());
    Canvas& inner = nested.AddComponent<Canvas>();  // draws with its parent
    // Without an override, a nested canvas reports its root's order, here 2 from TieFirst.
    EXPECT_EQ(inner.RenderOrder(), 2);
    EXPECT_EQ(&inner.RootCanvas(), &tieFirst);

    // Ascending by order: -1, 2, 2, 5, with the tie kept in the order of enabling. The nested
    // canvas is absent because its root draws it.
    EXPECT_EQ(Canvas::DrawingCanvases(),
              (std::vector<Canvas*>{&low, &tieFirst, &tieSecond, &high}));

    // Overriding makes the nested canvas an entry of its own, and 9 puts it after High's 5.
    inner.SetIsOverrideSorting(true);
    inner.SetSortingOrder(9);
    EXPECT_EQ(inner.RenderOrder(), 9);
    EXPECT_EQ(Canvas::DrawingCanvases().back(), &inner);

    high.Object().SetActive(false);
    // Five entries less the deactivated High leave Low, both ties and the nested canvas.
    EXPECT_EQ(Canvas::DrawingCanvases().size(), 4u);
}

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndStopAtTheFirstSwitch) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& outer = MakeStretched("Outer", canvas);
    scene::SceneObject& inner = MakeStretched("Inner", outer);
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.4f);
    // Alphas multiply up the tree: 0.4 × 0.5 = 0.2. The outer object sees only its own 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(inner), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(outer), 0.5f);
    // Alpha is clamped to at most 1.
    innerGroup.SetAlpha(7);
    EXPECT_FLOAT_EQ(innerGroup.Alpha(), 1);

    EXPECT_TRUE(CanvasGroup::IsRaycastAllowedAt(inner));
    outerGroup.SetIsBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::IsRaycastAllowedAt(inner));
    outerGroup.SetEnabled(false);  // a disabled group has no say
    EXPECT_TRUE(CanvasGroup::IsRaycastAllowedAt(inner));
    // Only the inner group's clamped alpha of 1 still counts, as the outer 0.5 is disabled.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(inner), 1);

    // The switch works downwards only: the inner object loses interaction while its parent keeps
    // it.
    innerGroup.SetIsInteractable(false);
    EXPECT_FALSE(CanvasGroup::IsInteractionAllowedAt(inner));
    EXPECT_TRUE(CanvasGroup::IsInteractionAllowedAt(outer));
}

TEST_F(UiTest, CameraConvertsScreenPointsToWorldAndBack) {
    scene::SceneObject& object = scene::SceneObject::Create("Camera");
    CanvasCamera& camera = object.AddComponent<CanvasCamera>();
    // Default: world units are pixels; z is the distance in front of the camera.
    EXPECT_EQ(camera.ScreenToWorldPoint({120, 340, 0}), math::Vector3(120, 340, -10));
    EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);

    // The size is half the view height, so 960 pixels over 10 units make 96 pixels a unit.
    camera.orthographicSize = 5;  // ten world units span the 960-pixel height
    camera.position = {1, 2, -10};
    // The middle of the 540 × 960 screen lands on the camera's own x and y.
    const math::Vector3 centre = camera.ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(centre.x, 1, 1e-5f);
    EXPECT_NEAR(centre.y, 2, 1e-5f);
    const math::Vector3 top = camera.ScreenToWorldPoint({270, 960, 0});
    // The top edge is 480 pixels above the middle: 480 / 96 = 5 units, added to the camera's y of
    // 2.
    EXPECT_NEAR(top.y, 7, 1e-5f);
    const math::Vector3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint({33, 44, 2}));
    EXPECT_NEAR(back.x, 33, 1e-3f);
    EXPECT_NEAR(back.y, 44, 1e-3f);
    EXPECT_NEAR(back.z, 2, 1e-5f);
}

TEST_F(UiTest, NestedCanvasUsesItsRootsCamera) {
    scene::SceneObject& cameraObject = scene::SceneObject::Create("Camera");
    CanvasCamera& camera = cameraObject.AddComponent<CanvasCamera>();
    scene::SceneObject& root = MakeCanvas("Root");
    root.GetComponent<Canvas>()->SetWorldCamera(&camera);
    scene::SceneObject& nested = MakeStretched("Nested", root);
    // The camera was set on the root only; the nested canvas looks it up there.
    EXPECT_EQ(nested.AddComponent<Canvas>().WorldCamera(), &camera);
}

}  // namespace
}  // namespace engine::ui::testing
