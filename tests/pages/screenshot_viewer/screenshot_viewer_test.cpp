#include "pages/screenshot_viewer/screenshot_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/sdl_input.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addons_list/browse_test_fixture.h"
#include "platform/ads_sdk/sdk_widgets.h"
#include "support/picture_files.h"
#include "widgets/zoomable_picture.h"

namespace pages::screenshot_viewer {
namespace {

using addon_page::AddonPage;
using engine::math::Rect;
using engine::math::Vector2;

// An item with two 1920 × 1080 screenshots on its page; the gallery keeps smaller copies.
class ScreenshotViewerTest : public testing::BrowseTestFixture {
protected:
    ScreenshotViewerTest() {
        BuildScene();
        testing_support::PictureFiles::WritePng(root / "large.png", 1920, 1080);
        pictureBytes = ReadFile(root / "large.png");
        testing::ItemFiles files;
        files.slug = "fire-sword";
        files.screenshotCount = 2;
        page = std::make_shared<AddonPage>(Main());
        page->SetData(Record(files, catalogue::RewardAdType::InterAd));
        Main().ShowPageLast(page);
        FinishAnimations();
    }
    static engine::ui::Image& GalleryPicture(const AddonPage& page, size_t index) {
        return *page.ElementsContainer().Images()[index]->GetComponent<engine::ui::Image>();
    }
    bool RunUntilGalleryShown() {
        return RunUntil([&] { return GalleryPicture(*page, 0).Sprite() != nullptr; });
    }
    std::shared_ptr<ScreenshotViewer> OpenViewer() {
        page->OpenScreenshotViewer(0);
        FinishAnimations();
        std::shared_ptr<ScreenshotViewer> viewer = page->Viewer();
        if (viewer != nullptr) {
            RunUntil([&] { return viewer->IsShowingFullPicture(); });
        }
        return viewer;
    }
    static widgets::ZoomablePicture& Zoomable(const ScreenshotViewer& viewer) {
        return viewer.ElementsContainer().Picture();
    }
    static Rect PictureRect(const ScreenshotViewer& viewer) {
        return Zoomable(viewer).PictureImage()->Transform().WorldRect();
    }
    static Vector2 ViewCentre(const ScreenshotViewer& viewer) {
        return Zoomable(viewer).Transform().WorldRect().Center();
    }
    // Where a screen point falls on the picture, as fractions of its shown rectangle. Upright
    // the picture is shorter than the view until past 2.8×, and stays centred up and down, so
    // only the sideways fraction is kept at these zooms.
    static Vector2 Fraction(const ScreenshotViewer& viewer, Vector2 screenPoint) {
        const Rect rect = PictureRect(viewer);
        return {(screenPoint.x - rect.x) / rect.width, (screenPoint.y - rect.y) / rect.height};
    }
    static void ExpectSameSidewaysFraction(Vector2 a, Vector2 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    }

    std::shared_ptr<AddonPage> page;
};

// A tap on a screenshot opens it above every page but below the ads, read at its full size
// while the gallery keeps its smaller copy; closing lets the full picture go.
TEST_F(ScreenshotViewerTest, ATapShowsTheFullPictureAboveThePagesAndClosingLetsItGo) {
    ASSERT_TRUE(RunUntilGalleryShown());
    const auto& small = GalleryPicture(*page, 0).Sprite();
    EXPECT_LT(small->Width(), 1920);

    ASSERT_TRUE(harness.TapObject("Screenshot_0"));
    FinishAnimations();
    std::shared_ptr<ScreenshotViewer> viewer = page->Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(RunUntil([&] { return viewer->IsShowingFullPicture(); }));
    engine::render::SpritePtr full = Zoomable(*viewer).PictureImage()->Sprite();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Width(), 1920);
    EXPECT_EQ(full->Height(), 1080);
    EXPECT_EQ(viewer->ElementsContainer().Dots().size(), 2u);

    const int viewerOrder =
        engine::ui::Canvas::Of(Zoomable(*viewer).Object())->RootCanvas().SortingOrder();
    const int pageOrder = engine::ui::Canvas::Of(page->ElementsContainer().RewardButton().Object())
                              ->RootCanvas()
                              .SortingOrder();
    EXPECT_GT(viewerOrder, pageOrder);
    EXPECT_LT(viewerOrder, platform::ads_sdk::SdkWidgets::BannerSortingOrder);

    std::weak_ptr<engine::render::Sprite> held = full;
    full.reset();
    harness.PressBack();
    FinishAnimations();
    harness.RunFrames(2);
    EXPECT_EQ(page->Viewer(), nullptr);
    EXPECT_EQ(Top<AddonPage>(), page.get());
    EXPECT_TRUE(held.expired()) << "the full picture is let go on close";
    EXPECT_NE(GalleryPicture(*page, 0).Sprite(), nullptr) << "the gallery keeps its copy";
}

// The wheel and two fingers zoom around the pointer and the fingers' centre: the picture point
// under them stays there. A double tap goes back to 1× and again to 2×.
TEST_F(ScreenshotViewerTest, WheelPinchAndDoubleTapZoomAroundTheirPoint) {
    ASSERT_TRUE(RunUntilGalleryShown());
    std::shared_ptr<ScreenshotViewer> viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    const widgets::PictureZoom& zoom = Zoomable(*viewer).Zoom();
    const Vector2 centre = ViewCentre(*viewer);

    const Vector2 pointer = centre + Vector2(100, 20);
    harness.PointerMove(pointer);
    harness.RunFrame();
    Vector2 before = Fraction(*viewer, pointer);
    harness.Scroll({0, engine::ui::SdlInput::kWheelNotchDelta});
    EXPECT_FLOAT_EQ(zoom.Zoom(), widgets::ZoomablePicture::StepZoom);
    ExpectSameSidewaysFraction(Fraction(*viewer, pointer), before, "wheel");

    const Vector2 fingers = centre + Vector2(-60, 10);
    before = Fraction(*viewer, fingers);
    auto& input = engine::ui::EventSystem::Instance();
    input.InjectPinchBegin(fingers);
    input.InjectPinch(fingers, 1.6f);
    input.InjectPinchEnd();
    harness.RunFrame();
    EXPECT_FLOAT_EQ(zoom.Zoom(), 2);
    ExpectSameSidewaysFraction(Fraction(*viewer, fingers), before, "pinch");

    harness.Tap(centre);
    harness.Tap(centre);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1);
    harness.Tap(centre + Vector2(40, 0));
    harness.Tap(centre + Vector2(40, 0));
    EXPECT_FLOAT_EQ(zoom.Zoom(), 2);
    // Taps far apart in time are two single taps.
    harness.Tap(centre);
    harness.AdvanceTime(1);
    harness.Tap(centre);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 2);
}

// Zoomed, a drag pans the picture (never past its edges); not zoomed, a sideways drag shows the
// next picture, and the gallery follows.
TEST_F(ScreenshotViewerTest, ADragPansWhenZoomedAndSwipesOtherwise) {
    ASSERT_TRUE(RunUntilGalleryShown());
    std::shared_ptr<ScreenshotViewer> viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    const Vector2 centre = ViewCentre(*viewer);
    Zoomable(*viewer).ZoomAtScreenPoint(centre, 3);
    const Rect before = PictureRect(*viewer);
    harness.Drag(centre, centre + Vector2(80, 0));
    EXPECT_NEAR(PictureRect(*viewer).x - before.x, 80, 1);
    EXPECT_EQ(viewer->Shown(), 0);
    harness.Drag(centre, centre + Vector2(2000, 0));
    const Rect view = Zoomable(*viewer).Transform().WorldRect();
    EXPECT_NEAR(PictureRect(*viewer).x, view.x, 1) << "the left edges meet";

    Zoomable(*viewer).ResetZoom();
    harness.Drag(centre, centre - Vector2(200, 0));
    EXPECT_EQ(viewer->Shown(), 1);
    EXPECT_EQ(page->ElementsContainer().ImagesScrollRect().NowChild(), 1);
    EXPECT_EQ(viewer->ElementsContainer().Dots()[1]->Color(), widgets::PageStyle::Accent);
    harness.Drag(centre, centre + Vector2(200, 0));
    EXPECT_EQ(viewer->Shown(), 0);
    // A short drag is no swipe.
    harness.Drag(centre, centre + Vector2(30, 0));
    EXPECT_EQ(viewer->Shown(), 0);
}

}  // namespace
}  // namespace pages::screenshot_viewer
