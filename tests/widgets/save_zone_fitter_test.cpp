/*
 * Checks where a page root's anchors land once the fitter is added, for several window sizes and
 * safe areas. Each test builds a page on the fixture's canvas, drives the shared Screen singleton
 * and compares anchors, which are fractions of the window in pixels counted from the bottom-left.
 * The expected bottom strip is the larger of twice the nominal banner height and the height the
 * banner is drawn at.
 */
#include "widgets/save_zone_fitter.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/screen.h"
#include "layout_helpers_test.h"
#include "platform/ads_sdk/admob_ad_size.h"

namespace widgets::testing {
namespace {

using engine::math::Rect;
using engine::math::Vector2;
using engine::render::Screen;

class SaveZoneFitterTest : public LayoutHelpersTest {};

TEST_F(SaveZoneFitterTest, ThePageRootFillsTheSafeAreaAboveTwoBannerHeights) {
    // The 100 px strips expected below are twice this height, so a changed constant shows up here
    // first.
    EXPECT_EQ(platform::ads_sdk::AdmobAdSize::Banner.height, 50);
    const struct {
        const char* name;
        int width;
        int height;
        std::optional<Rect> safeArea;
        Vector2 anchorMin;
        Vector2 anchorMax;
    } cases[] = {
        {"whole window", 540, 960, std::nullopt, {0, 100.0f / 960}, {1, 1}},
        // The banner is drawn 150 px tall at this width: more than twice its nominal 50.
        {"notch and home bar on a dense screen",
         1080,
         1920,
         Rect(0, 60, 1080, 1760),
         {0, 210.0f / 1920},
         {1, 1820.0f / 1920}},
        {"side insets",
         540,
         960,
         Rect(30, 0, 480, 960),
         {30.0f / 540, 100.0f / 960},
         {510.0f / 540, 1}},
    };
    // No frame runs inside the loop, so the fitter must set the anchors while it is being added,
    // and the screen has to be configured before that. In the notch case the bottom is 60 + 150 =
    // 210 and the top 60 + 1760 = 1820, both over 1920.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::Instance().SetPixelSize(c.width, c.height);
        Screen::Instance().SetSafeAreaOverride(c.safeArea);
        engine::scene::SceneObject& page = engine::scene::SceneObject::Create("Page", canvas);
        page.AddComponent<SaveZoneFitter>();
        EXPECT_EQ(page.Transform().AnchorMin(), c.anchorMin);
        EXPECT_EQ(page.Transform().AnchorMax(), c.anchorMax);
    }
}

TEST_F(SaveZoneFitterTest, LaterSafeAreaChangesAreNotFollowed) {
    engine::scene::SceneObject& page = engine::scene::SceneObject::Create("Page", canvas);
    page.AddComponent<SaveZoneFitter>();
    harness.RunFrame();
    // Following this change would move the bottom anchor to at least 200 / 960 and the top one to
    // 800 / 960.
    Screen::Instance().SetSafeAreaOverride(Rect(0, 200, 540, 600));
    harness.RunFrames(3);
    EXPECT_EQ(page.Transform().AnchorMin(), Vector2(0, 100.0f / 960));
    EXPECT_EQ(page.Transform().AnchorMax(), Vector2(1, 1));
}

TEST_F(SaveZoneFitterTest, AResizedWindowIsFittedAgainWithTheBannerStripOfItsShortSide) {
    engine::scene::SceneObject& page = engine::scene::SceneObject::Create("Page", canvas);
    page.AddComponent<SaveZoneFitter>();
    harness.RunFrame();
    // Landscape: the banner is sized by the short side (720 px gives 100 px), not by the width
    // (which would make it 178 px tall).
    Screen::Instance().SetPixelSize(1280, 720);
    harness.RunFrame();
    EXPECT_EQ(page.Transform().AnchorMin(), Vector2(0, 100.0f / 720));
    EXPECT_EQ(page.Transform().AnchorMax(), Vector2(1, 1));
    Screen::Instance().SetPixelSize(1080, 1920);
    harness.RunFrame();
    // Back in portrait the short side is 1080, so the drawn 150 px exceed the doubled nominal 100.
    EXPECT_EQ(page.Transform().AnchorMin(), Vector2(0, 150.0f / 1920));
}

}  // namespace
}  // namespace widgets::testing
