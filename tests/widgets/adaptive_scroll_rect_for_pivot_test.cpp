#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "support/engine_harness.h"
#include "widgets/adaptive_scroll_rect_for_pivot.h"
#include "widgets/rect_transform_extensions.h"

namespace widgets {
namespace {

using engine::math::Vector2;
using engine::scene::SceneObject;
using engine::testing::EngineHarness;

// A 400 × 400 vertical view over a 1000-unit-tall content hanging from the view's top.
class AdaptiveScrollRectForPivotTest : public ::testing::Test {
protected:
    AdaptiveScrollRectForPivotTest() {
        engine::render::Screen::Instance().Reset();
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        SceneObject& view = SceneObject::Create("View", &canvas);
        view.Transform().SetAnchors({0, 0}, {0, 0});
        view.Transform().SetPivot({0, 0});
        view.Transform().SetSizeDelta({400, 400});
        view.AddComponent<engine::ui::Image>();
        scroll = &view.AddComponent<AdaptiveScrollRectForPivot>();
        scroll->SetIsHorizontal(false);
        content = &SceneObject::Create("Content", &view);
        content->Transform().SetAnchors({0, 1}, {1, 1});
        content->Transform().SetPivot({0.5f, 1});
        content->Transform().SetSizeDelta({0, 1000});
        scroll->SetContent(content);
    }
    ~AdaptiveScrollRectForPivotTest() override { EngineHarness::ResetEngine(); }

    EngineHarness harness;
    AdaptiveScrollRectForPivot* scroll = nullptr;
    SceneObject* content = nullptr;
};

// A pivot move keeps the content's edges but shifts its anchored position; the late update
// takes it as the new previous-frame data when the pivot moved by at least 1e-5, so the scroll
// view sees no movement (no value-changed, no speed). Below that the shift counts as movement.
TEST_F(AdaptiveScrollRectForPivotTest, PivotMovesFromOneE5OnAreNotTakenForMovement) {
    struct Case {
        float pivotDelta;
        bool isMovement;
    };
    const Case cases[] = {{0.9e-5f, true}, {1.1e-5f, false}, {0.5f, false}, {1, false}};
    int changes = 0;
    auto subscription = scroll->OnValueChanged().SubscribeScoped([&](Vector2) { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pivotDelta);
        content->Transform().SetPivot({0.5f, 1});
        content->Transform().SetAnchoredPosition({0, 300});
        harness.RunFrames(3);
        changes = 0;
        const float top = content->Transform().WorldRect().YMax();
        RectTransformExtensions::SetPivotWithSamePosition(content->Transform(),
                                                          {0.5f, 1 - c.pivotDelta});
        harness.RunFrame();
        EXPECT_EQ(changes, c.isMovement ? 1 : 0);
        EXPECT_NEAR(content->Transform().WorldRect().YMax(), top, 1e-3f);
    }
}

TEST_F(AdaptiveScrollRectForPivotTest, IsDraggingFromBeginToEndOfADrag) {
    EXPECT_FALSE(scroll->IsDragging());
    harness.Drag({200, 100}, {200, 300}, 10, EngineHarness::kFrameTime, false);
    EXPECT_TRUE(scroll->IsDragging());
    harness.PointerUp({200, 300});
    harness.RunFrame();
    EXPECT_FALSE(scroll->IsDragging());
}

// Between begin-drag and the first drag event the pivot flips from the top edge to the bottom
// one; the drag goes on from the re-based start, so the content follows the finger exactly.
TEST_F(AdaptiveScrollRectForPivotTest, APivotFlipBeforeTheFirstDragEventIsRebased) {
    content->Transform().SetAnchoredPosition({0, 300});
    harness.RunFrame();
    engine::ui::PointerEventData data;
    data.pressPosition = {200, 100};
    data.position = {200, 100};
    scroll->OnBeginDrag(data);
    const float top = content->Transform().WorldRect().YMax();
    RectTransformExtensions::SetPivotWithSamePosition(content->Transform(), {0.5f, 0});
    data.position = {200, 150};
    scroll->OnDrag(data);
    EXPECT_NEAR(content->Transform().WorldRect().YMax(), top + 50, 1e-3f);
    EXPECT_NEAR(scroll->ContentStartPosition().y, 300 - 1000, 1e-3f);
    scroll->OnEndDrag(data);
}

}  // namespace
}  // namespace widgets
