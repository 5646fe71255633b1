#include <gtest/gtest.h>

#include <vector>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "scroll_gallery_scene.h"
#include "support/engine_harness.h"
#include "widgets/linked_scroll_rect.h"

namespace widgets::testing {
namespace {

using engine::math::Vector2;
using engine::scene::SceneObject;
using engine::testing::EngineHarness;

// A vertical page (540 × 960 view over a 3000-unit content) with a horizontal gallery of three
// pictures in it, resting on its middle picture; the gallery links to the page.
class LinkedScrollRectTest : public ::testing::Test {
protected:
    LinkedScrollRectTest() {
        engine::render::Screen::Instance().Reset();
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        SceneObject& page = SceneObject::Create("Page", &canvas);
        page.Transform().SetAnchors({0, 0}, {1, 1});
        page.Transform().SetSizeDelta({0, 0});
        page.AddComponent<engine::ui::Image>();
        page.AddComponent<engine::ui::RectMask>();
        outer = &page.AddComponent<engine::ui::ScrollRect>();
        outer->SetIsHorizontal(false);
        outer->SetIsInertia(false);
        pageContent = &SceneObject::Create("PageContent", &page);
        pageContent->Transform().SetAnchors({0, 1}, {1, 1});
        pageContent->Transform().SetPivot({0.5f, 1});
        pageContent->Transform().SetSizeDelta({0, 3000});
        pageContent->Transform().SetAnchoredPosition({0, 500});
        outer->SetContent(pageContent);
        gallery = BuildGallery(*pageContent, {0, 2100, 540, 300}, 3);
        linked = &gallery.view->AddComponent<LinkedScrollRect>();
        harness.RunFrame();
        gallery.fixed->SetChild(1);
        harness.RunFrame();
    }
    ~LinkedScrollRectTest() override { EngineHarness::ResetEngine(); }

    Vector2 GalleryPosition() const { return gallery.content->Transform().AnchoredPosition(); }
    float PageY() const { return pageContent->Transform().AnchoredPosition().y; }

    // Press on the gallery, then each move in its own frame (not released).
    void Press() {
        harness.PointerDown(pointer);
        harness.RunFrame();
    }
    void MoveBy(Vector2 by) {
        pointer += by;
        harness.PointerMove(pointer);
        harness.RunFrame();
    }
    void Release() {
        harness.PointerUp(pointer);
        harness.RunFrame();
    }

    EngineHarness harness;
    engine::ui::ScrollRect* outer = nullptr;
    SceneObject* pageContent = nullptr;
    GalleryScene gallery;
    LinkedScrollRect* linked = nullptr;
    Vector2 pointer{270, 710};  // the gallery spans y 560 to 860 on screen
};

TEST_F(LinkedScrollRectTest, FindsItsOwnAndTheEnclosingScrollView) {
    EXPECT_EQ(linked->ScrollRect(), gallery.scroll);
    EXPECT_EQ(linked->LinkedScrollRectView(), outer);
    EXPECT_FLOAT_EQ(linked->minMagnitudeToDrag, 10);
}

// Vertical travel reaches 10 while the sideways one is below 10: the page scrolls from the next
// drag event on and the gallery stays exactly where the gesture found it, through the release.
TEST_F(LinkedScrollRectTest, AVerticalStartScrollsTheEnclosingViewAndHoldsTheGallery) {
    const Vector2 galleryAtPress = GalleryPosition();
    const float pageAtPress = PageY();
    Press();
    MoveBy({-6, 12});  // drag begins, gesture assigned to the page
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Linked);
    EXPECT_EQ(PageY(), pageAtPress);
    MoveBy({-3, 40});
    MoveBy({-3, 40});
    EXPECT_FLOAT_EQ(PageY(), pageAtPress + 40);  // measured from the first passed-on event
    EXPECT_EQ(GalleryPosition(), galleryAtPress);
    EXPECT_TRUE(outer->IsDragging());
    Release();
    EXPECT_FALSE(outer->IsDragging());
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Undetected);
    EXPECT_FLOAT_EQ(PageY(), pageAtPress + 40);
}

// Sideways travel reaches 10 first: the gallery alone scrolls, also when the finger then turns
// up; a diagonal start that passes 10 on both axes at once belongs to the gallery too.
TEST_F(LinkedScrollRectTest, ASidewaysOrDiagonalStartScrollsOnlyTheGallery) {
    for (const Vector2 first : {Vector2(-11, 4), Vector2(-12, 12)}) {
        SCOPED_TRACE(first.y);
        gallery.fixed->SetChild(1);
        harness.RunFrame();
        const float pageAtPress = PageY();
        const float galleryAtPress = GalleryPosition().x;
        Press();
        MoveBy(first);
        EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::This);
        MoveBy({-20, 0});
        MoveBy({0, 60});
        EXPECT_FLOAT_EQ(GalleryPosition().x, galleryAtPress - 20);
        EXPECT_EQ(PageY(), pageAtPress);
        EXPECT_FALSE(outer->IsDragging());
        Release();
        EXPECT_EQ(PageY(), pageAtPress);
        EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Undetected);
    }
}

// Past the drag threshold (travel 10.6) but below 10 on each axis: neither view moves until one
// axis reaches 10.
TEST_F(LinkedScrollRectTest, UntilOneAxisReachesTheThresholdNeitherViewMoves) {
    const Vector2 galleryAtPress = GalleryPosition();
    const float pageAtPress = PageY();
    Press();
    MoveBy({-8, 7});
    ASSERT_TRUE(gallery.scroll->IsDragging());
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Undetected);
    MoveBy({1, 1});
    EXPECT_EQ(GalleryPosition(), galleryAtPress);
    EXPECT_EQ(PageY(), pageAtPress);
    MoveBy({0, 2});  // vertical travel 10
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Linked);
    MoveBy({0, 30});
    MoveBy({0, 30});
    EXPECT_FLOAT_EQ(PageY(), pageAtPress + 30);
    EXPECT_EQ(GalleryPosition(), galleryAtPress);
    Release();
}

// Each gesture is assigned anew: after one that went to the page, the next sideways one moves
// the gallery, and the page gets no end-drag it did not begin.
TEST_F(LinkedScrollRectTest, EachGestureIsAssignedAnew) {
    Press();
    MoveBy({0, 15});
    MoveBy({0, 30});
    Release();
    const float page = PageY();
    const float galleryX = GalleryPosition().x;
    Press();
    MoveBy({-15, 0});
    MoveBy({-15, 0});
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::This);
    EXPECT_FLOAT_EQ(GalleryPosition().x, galleryX - 15);
    Release();
    EXPECT_EQ(PageY(), page);
    EXPECT_FALSE(outer->IsDragging());
}

}  // namespace
}  // namespace widgets::testing
