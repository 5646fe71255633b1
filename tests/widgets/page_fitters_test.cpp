#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "layout_helpers_test.h"
#include "widgets/page_body_fitter.h"
#include "widgets/scale_to_fit_parent.h"

namespace widgets::testing {
namespace {

using engine::math::Vector2;
using engine::render::Screen;
using engine::scene::SceneObject;

class PageFittersTest : public LayoutHelpersTest {};

TEST_F(PageFittersTest, APageBodyFillsItsViewButIsNeverShorterOrWiderThanDrawnUp) {
    const PageBodyFitter fitter(1400, 1080);
    const struct {
        const char* what;
        Vector2 view;
        Vector2 sizeDelta;
    } cases[] = {
        {"an upright phone: as drawn", {1080, 1560}, {0, 0}},
        {"a short window scrolls the rest", {1080, 1080}, {0, 320}},
        {"landscape: a middle column, scrolling", {1920, 770}, {-840, 630}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitter.SizeDeltaFor(c.view), c.sizeDelta) << c.what;
    }
}

TEST_F(PageFittersTest, TheBodyFollowsAResizedView) {
    // The canvas has no scaler here: units are pixels.
    SceneObject& view = SceneObject::Create("View", canvas);
    view.Transform().SetAnchors({0, 0}, {1, 1});
    view.Transform().SetSizeDelta({0, 0});
    SceneObject& body = SceneObject::Create("Body", &view);
    body.Transform().SetAnchors({0, 0}, {1, 1});
    body.Transform().SetPivot({0.5f, 1});
    body.Transform().SetSizeDelta({0, 0});
    body.AddComponent<PageBodyFitter>(800, 500);
    harness.RunFrame();
    EXPECT_EQ(body.Transform().Rect().Size(), Vector2(500, 960));
    Screen::Instance().SetPixelSize(540, 600);
    harness.RunFrame();
    EXPECT_EQ(body.Transform().Rect().Size(), Vector2(500, 800)) << "taller than the view";
}

TEST_F(PageFittersTest, APanelShrinksEvenlyToFitItsParentAndNeverGrows) {
    const ScaleToFitParent fitter(48);
    const struct {
        const char* what;
        Vector2 panel;
        Vector2 parent;
        float scale;
    } cases[] = {
        {"fits", {936, 1100}, {1080, 1720}, 1},
        {"too short: the height decides", {936, 1100}, {1920, 930}, (930.0f - 96) / 1100},
        {"too narrow: the width decides", {936, 400}, {600, 1000}, (600.0f - 96) / 936},
        {"nothing to fit into", {936, 1100}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(fitter.ScaleFor(c.panel, c.parent), c.scale) << c.what;
    }
}

}  // namespace
}  // namespace widgets::testing
