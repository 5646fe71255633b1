#include "widgets/picture_zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace widgets {
namespace {

using engine::math::Vector2;

// A 16:9 picture in a portrait view: it fits the width (1000 × 562.5) and leaves bands above
// and below.
constexpr Vector2 kView{1000, 1600};
constexpr Vector2 kPicture{1920, 1080};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(PictureZoomTest, ThePictureFitsTheViewAtZoomOne) {
    struct Case {
        Vector2 view;
        Vector2 picture;
        Vector2 fitted;
    };
    const std::vector<Case> cases = {
        {kView, kPicture, {1000, 562.5f}},       // wider than the view: fits the width
        {kView, {400, 1600}, {400, 1600}},       // taller: fits the height
        {{1920, 1080}, {64, 36}, {1920, 1080}},  // smaller pictures grow to fit
        {kView, {0, 10}, {0, 0}},                // no picture yet
    };
    for (const Case& c : cases) {
        ExpectNear(PictureZoom::FittedSize(c.view, c.picture), c.fitted, "fitted size");
    }
}

// The picture point under the fingers or the pointer stays there, wherever the limits leave
// room for it: sideways from the start, and up and down too once the picture is taller than the
// view (past 2.84×).
TEST(PictureZoomTest, ZoomingAroundAPointKeepsThatPointUnderIt) {
    const std::vector<std::pair<Vector2, float>> steps = {{{200, 0}, 1.5f},   {{-300, 0}, 1.5f},
                                                          {{0, 0}, 0.8f},     {{250, 0}, 1.2f},
                                                          {{100, 200}, 1.5f}, {{-50, -150}, 1.1f}};
    PictureZoom zoom(kView, kPicture);
    for (const auto& [point, factor] : steps) {
        const Vector2 before = zoom.PicturePointAt(point);
        zoom.ZoomAround(point, factor);
        ExpectNear(zoom.PicturePointAt(point), before, "picture point under the fingers");
    }
    EXPECT_NEAR(zoom.Zoom(), 3.564f, 1e-4f);
}

TEST(PictureZoomTest, TheZoomStaysBetweenOneAndFour) {
    PictureZoom zoom(kView, kPicture);
    zoom.ZoomAround({100, 0}, 10);
    EXPECT_FLOAT_EQ(zoom.Zoom(), PictureZoom::MaxZoom);
    zoom.ZoomAround({100, 0}, 1.5f);
    EXPECT_FLOAT_EQ(zoom.Zoom(), PictureZoom::MaxZoom);
    zoom.ZoomAround({100, 0}, 0.01f);
    EXPECT_FLOAT_EQ(zoom.Zoom(), PictureZoom::MinZoom);
    ExpectNear(zoom.Offset(), {0, 0}, "back at 1 the picture is centred");
    zoom.ZoomAround({100, 0}, 0);  // a broken pinch distance changes nothing
    EXPECT_FLOAT_EQ(zoom.Zoom(), PictureZoom::MinZoom);
}

// Zoomed, the picture covers the view on every axis where it is larger than the view, and is
// centred on an axis where it is not.
TEST(PictureZoomTest, PanningStopsWhereThePictureWouldUncoverTheView) {
    PictureZoom zoom(kView, kPicture);
    zoom.Pan({300, 300});
    ExpectNear(zoom.Offset(), {0, 0}, "nothing to pan at zoom 1");

    zoom.ZoomAround({0, 0}, 2);  // 2000 × 1125: wider than the view, still shorter
    ExpectNear(zoom.PanLimit(), {500, 0}, "limit at 2×");
    zoom.Pan({800, 300});
    ExpectNear(zoom.Offset(), {500, 0}, "pushed right: the left edge meets the view's");
    zoom.Pan({-5000, -300});
    ExpectNear(zoom.Offset(), {-500, 0}, "pushed left");

    zoom.ZoomAround({0, 0}, 2);  // 4000 × 2250: larger than the view both ways
    ExpectNear(zoom.PanLimit(), {1500, 325}, "limit at 4×");
    zoom.Pan({0, 1000});
    EXPECT_FLOAT_EQ(zoom.Offset().y, 325);

    // Zooming out pulls the picture back inside the new, smaller limits.
    zoom.ZoomAround({0, 0}, 0.5f);
    ExpectNear(zoom.Offset(), {-500, 0}, "clamped after zooming out");
}

TEST(PictureZoomTest, ZoomingNearAnEdgeIsHeldByThePanLimits) {
    PictureZoom zoom(kView, kPicture);
    // Around the picture's left edge: the point would drift out of the view, the limit holds
    // the picture's left edge at the view's.
    zoom.ZoomAround({-500, 0}, 2);
    ExpectNear(zoom.Offset(), {500, 0}, "left edge at the view's left edge");
    EXPECT_NEAR(zoom.ShownSize().x / 2 - zoom.Offset().x, 500, 1e-3f);
}

TEST(PictureZoomTest, ADoubleTapZoomsTwiceAroundTheTapAndBack) {
    PictureZoom zoom(kView, kPicture);
    const Vector2 tap{120, 40};
    const Vector2 under = zoom.PicturePointAt(tap);
    zoom.DoubleTap(tap);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 2);
    ExpectNear(zoom.PicturePointAt({tap.x, 0}), {under.x, 0}, "tapped point kept sideways");
    zoom.DoubleTap({-400, 0});
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1);
    ExpectNear(zoom.Offset(), {0, 0}, "back to fitted and centred");

    // From a pinch zoom, a double tap also goes back to 1.
    zoom.ZoomAround({0, 0}, 3.3f);
    zoom.DoubleTap({0, 0});
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1);
}

TEST(PictureZoomTest, APinchFollowsTheFingersCentre) {
    PictureZoom zoom(kView, kPicture);
    zoom.ZoomAround({0, 0}, 3);
    const Vector2 before = zoom.PicturePointAt({0, 0});
    // The fingers move 100 to the right while spreading by 10 %: the picture point that was
    // between them is between them still.
    zoom.Pinch({0, 0}, {100, 0}, 1.1f);
    ExpectNear(zoom.PicturePointAt({100, 0}), before, "point between the fingers");
    EXPECT_NEAR(zoom.Zoom(), 3.3f, 1e-4f);
}

TEST(PictureZoomTest, ANewViewSizeKeepsTheZoomWithinTheNewLimits) {
    PictureZoom zoom(kView, kPicture);
    zoom.ZoomAround({0, 0}, 2);
    zoom.Pan({500, 0});
    zoom.SetSizes({1600, 1000}, kPicture);  // turned to landscape: fits the height now
    EXPECT_FLOAT_EQ(zoom.Zoom(), 2);
    // Fitted 1600 × 900, shown 3200 × 1800.
    ExpectNear(zoom.PanLimit(), {800, 400}, "landscape limits");
    EXPECT_LE(zoom.Offset().x, zoom.PanLimit().x + 1e-3f);
}

}  // namespace
}  // namespace widgets
