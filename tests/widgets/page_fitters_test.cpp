/*
 * Tests the widgets that size page content from what surrounds it: the view, the parent, the text
 * scale or a neighbouring element. Two table tests call the calculations directly on fitters that
 * belong to no scene object. The others build elements under the fixture's canvas, change one
 * input, run a frame through the harness and then read the transforms, because the new layout is
 * expected only after that frame. The text scale is global state, so the fixture whose test
 * changes it also puts it back.
 */
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/appearance.h"
#include "engine/ui/text.h"
#include "layout_helpers_test.h"
#include "widgets/page_body_fitter.h"
#include "widgets/scale_to_fit_parent.h"
#include "widgets/stacked_below.h"

namespace widgets::testing {
namespace {

using engine::math::Vector2;
using engine::render::Screen;
using engine::scene::SceneObject;

class PageFittersTest : public LayoutHelpersTest {};

TEST_F(PageFittersTest, APageBodyFillsItsViewButIsNeverShorterOrWiderThanDrawnUp) {
    // The arguments are the least height and the greatest width. The result is what a stretched
    // body adds to its view's size: for 1920 × 770 that is 1080 - 1920 = -840 and 1400 - 770 =
    // 630.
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
    // The view is 540 × 960: the width is cut to 500, while 960 is above the least height of 800
    // and stays.
    EXPECT_EQ(body.Transform().Rect().Size(), Vector2(500, 960));
    Screen::Instance().SetPixelSize(540, 600);
    harness.RunFrame();
    EXPECT_EQ(body.Transform().Rect().Size(), Vector2(500, 800)) << "taller than the view";
}

TEST_F(PageFittersTest, APanelShrinksEvenlyToFitItsParentAndNeverGrows) {
    // The margin of 48 counts on both sides, so 96 comes off each parent dimension before
    // dividing. The smaller ratio wins, capped at 1: for 936 × 1100 in 1920 × 930 the width would
    // allow 1.95, the height only 834 / 1100 = 0.76.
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

// A body drawn up for 100 % text: a button 100 from the top and 128 high, a label under it, a
// view stretched between 400 from the top and 50 from the bottom, and a button at the bottom.
class TextScaleRowsTest : public PageFittersTest {
protected:
    TextScaleRowsTest() {
        SceneObject& view = SceneObject::Create("View", canvas);
        view.Transform().SetAnchors({0, 0}, {1, 1});
        view.Transform().SetSizeDelta({0, 0});
        body = &SceneObject::Create("Body", &view);
        body->Transform().SetAnchors({0, 0}, {1, 1});
        body->Transform().SetPivot({0.5f, 1});
        body->Transform().SetSizeDelta({0, 0});
        // The body has no children yet at this point, so the fitter has to pick up rows that are
        // created after it.
        fitter = &body->AddComponent<PageBodyFitter>(1200, 0);
        top = &Band("Top", {0, 1}, -100, 128);
        label = &Band("Label", {0, 1}, -240, 50);
        label->Object().AddComponent<engine::ui::Text>().SetText("Heading");
        bottom = &Band("Bottom", {0, 0}, 40, 128);
        SceneObject& between = SceneObject::Create("Between", body);
        between.Transform().SetAnchors({0, 0}, {1, 1});
        between.Transform().SetOffsetMin({0, 50});
        between.Transform().SetOffsetMax({0, -400});
        stretched = &between.Transform();
    }

    // Anchors and pivot share one edge, so y is the distance from that edge (negative is down from
    // the top), the height is the size delta itself, and a width delta of 0 means the full width
    // of the body.
    engine::scene::RectTransform& Band(const char* name, Vector2 anchor, float y, float height) {
        SceneObject& object = SceneObject::Create(name, body);
        engine::scene::RectTransform& band = object.Transform();
        band.SetAnchors(anchor, {1, anchor.y});
        band.SetPivot({0.5f, anchor.y});
        band.SetAnchoredPosition({0, y});
        band.SetSizeDelta({0, height});
        return band;
    }

    // Without this, a test that ends at 150 % would hand its scale on to the next one.
    ~TextScaleRowsTest() override { engine::ui::Appearance::SetTextScale(1); }

    SceneObject* body = nullptr;
    PageBodyFitter* fitter = nullptr;
    engine::scene::RectTransform* top = nullptr;
    engine::scene::RectTransform* label = nullptr;
    engine::scene::RectTransform* bottom = nullptr;
    engine::scene::RectTransform* stretched = nullptr;
};

TEST_F(TextScaleRowsTest, RowsMoveApartAndGrowWithTheTextScaleAndComeBack) {
    harness.RunFrame();
    engine::ui::Appearance::SetTextScale(1.5f);
    harness.RunFrame();
    EXPECT_EQ(top->AnchoredPosition().y, -150);
    EXPECT_EQ(top->SizeDelta().y, 192);
    // The label's distance from the top scales like the other rows', -240 × 1.5 = -360, but its
    // Text component exempts its height.
    EXPECT_EQ(label->AnchoredPosition().y, -360);
    EXPECT_EQ(label->SizeDelta().y, 50) << "a label's height is its text's business";
    EXPECT_EQ(bottom->AnchoredPosition().y, 60);
    EXPECT_EQ(bottom->SizeDelta().y, 192);
    EXPECT_EQ(stretched->OffsetMin().y, 75);
    EXPECT_EQ(stretched->OffsetMax().y, -600);
    EXPECT_EQ(body->Transform().Rect().height, 1800) << "the least height counts at 150 %";
    EXPECT_EQ(top->SizeDelta().x, 0) << "widths stay";

    // Coming back must start from the drawn-up values: multiplying the current -150 by the new
    // scale of 1 would leave the row where it is.
    engine::ui::Appearance::SetTextScale(1);
    harness.RunFrame();
    EXPECT_FLOAT_EQ(top->AnchoredPosition().y, -100);
    EXPECT_FLOAT_EQ(top->SizeDelta().y, 128);
    EXPECT_FLOAT_EQ(stretched->OffsetMax().y, -400);
    EXPECT_EQ(body->Transform().Rect().height, 1200);
}

TEST_F(PageFittersTest, AnElementStackedBelowALabelFollowsItsHeight) {
    SceneObject& parent = MakeElement("Parent", *canvas, {0, 0, 500, 900});
    SceneObject& hint = SceneObject::Create("Hint", &parent);
    hint.Transform().SetAnchors({0, 1}, {1, 1});
    hint.Transform().SetPivot({0.5f, 1});
    hint.Transform().SetAnchoredPosition({0, -20});
    hint.Transform().SetSizeDelta({0, 200});
    SceneObject& list = SceneObject::Create("List", &parent);
    list.Transform().SetAnchors({0, 0}, {1, 1});
    list.Transform().SetOffsetMin({0, 0});
    // This already suits the first height, 20 + 200 + 32 = 232, so it is the heights 420 and 80
    // that prove the list follows.
    list.Transform().SetOffsetMax({0, -232});
    list.AddComponent<StackedBelow>(hint.Transform(), 32);
    for (float height : {200.0f, 420.0f, 80.0f}) {
        hint.Transform().SetSizeDelta({0, height});
        harness.RunFrame();
        // The list's bottom stays on the parent's, so only its top edge moves: a hint 420 high
        // leaves 900 - 472 = 428.
        EXPECT_FLOAT_EQ(list.Transform().Rect().height, 900 - (20 + height + 32)) << height;
    }
}

}  // namespace
}  // namespace widgets::testing
