/*
 * Checks how three picture controllers treat the Image and the size of the element they sit on
 * when they are given a texture. Each test builds a 100 × 100 element with an Image and one
 * controller, calls SetTexture, then reads back the sprite, colour or rect. The plain controller
 * leaves the size alone, while the other two fit the picture's proportions to a 640 × 360 box. The
 * last test also goes into the loading state and out again, so its steps depend on their order.
 */
#include "widgets/image_controller.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "layout_helpers_test.h"
#include "widgets/image_controller_with_fixed_auto_size.h"
#include "widgets/image_controller_with_loading_element.h"
#include "widgets/static_rounding_loading_element.h"

namespace widgets::testing {
namespace {

using engine::math::Color;
using engine::math::Vector2;
using engine::render::Texture;
using engine::scene::SceneObject;

class ImageControllerTest : public LayoutHelpersTest {
protected:
    // The 100 × 100 start differs from every fitted size expected below, so a controller that
    // failed to resize its element would be noticed.
    template <class Controller>
    Controller& MakeController(const char* name = "Picture") {
        SceneObject& object = MakeElement(name, *canvas, {10, 10, 100, 100});
        object.AddComponent<engine::ui::Image>();
        return object.AddComponent<Controller>();
    }
    // The controller's object must already carry an Image, as MakeController arranges, because the
    // result of GetComponent is dereferenced unchecked.
    static engine::ui::Image& ImageOf(engine::scene::Component& controller) {
        return *controller.GetComponent<engine::ui::Image>();
    }
    static Vector2 SizeOf(engine::scene::Component& controller) {
        return controller.Transform().Rect().Size();
    }
};

TEST_F(ImageControllerTest, ATextureIsShownWholeWithItsPivotAtTheCentre) {
    auto& controller = MakeController<ImageController>();
    controller.SetTexture(Texture::Solid(64, 32, 255, 0, 0, 255));
    const engine::render::SpritePtr& sprite = ImageOf(controller).Sprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Region(), engine::math::Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
    EXPECT_EQ(SizeOf(controller), Vector2(100, 100));  // the plain controller never resizes
}

TEST_F(ImageControllerTest, TheFixedBoxFitsInsideOrCoversDependingOnIsMaxValues) {
    const struct {
        float width;
        float height;
        bool isMaxValues;
        Vector2 expected;
    } cases[] = {
        {1920, 1080, false, {640, 360}},        {1920, 1080, true, {640, 360}},
        {1080, 1920, false, {202.5f, 360}},     {1080, 1920, true, {640, 640 * 16.0f / 9}},
        {1000, 1000, false, {360, 360}},        {1000, 1000, true, {640, 640}},
        {3000, 1000, false, {640, 640.0f / 3}}, {3000, 1000, true, {1080, 360}},
    };
    // Inside takes the smaller of 640 / width and 360 / height as the scale, covering the larger.
    // For 1080 × 1920 these are 0.593 and 0.1875, giving 202.5 × 360 or 640 × 1137.8. At 16:9 both
    // ratios are equal, so the flag makes no difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " × " << c.height << (c.isMaxValues ? " covering" : " inside"));
        auto& controller = MakeController<ImageControllerWithFixedAutoSize>();
        controller.isMaxValues = c.isMaxValues;
        // FittedSize works from the numbers passed in, so it can be asked before the controller
        // has a texture.
        EXPECT_NEAR(controller.FittedSize(c.width, c.height).x, c.expected.x, 1e-3);
        EXPECT_NEAR(controller.FittedSize(c.width, c.height).y, c.expected.y, 1e-3);

        // Shown, the element takes that size (pictures scaled down 10 times, same proportions).
        controller.SetTexture(Texture::Solid(static_cast<int>(c.width / 10),
                                             static_cast<int>(c.height / 10), 0, 0, 0, 255));
        EXPECT_NEAR(SizeOf(controller).x, c.expected.x, 1e-2);
        EXPECT_NEAR(SizeOf(controller).y, c.expected.y, 1e-2);
    }
}

TEST_F(ImageControllerTest, ALoadingElementShowsEitherTheSpinnerOrThePicture) {
    auto& controller = MakeController<ImageControllerWithLoadingElement>();
    // The spinner is a child of the picture's object, so it can be switched off without hiding the
    // picture.
    SceneObject& spinnerObject = MakeElement("Spinner", controller.Object(), {0, 0, 40, 40});
    spinnerObject.AddComponent<engine::ui::Image>();
    controller.loadingElement = &spinnerObject.AddComponent<StaticRoundingLoadingElement>();
    controller.loadingImageColor = Color(0.2f, 0.2f, 0.2f, 1);

    controller.SetTexture(Texture::Solid(192, 108, 0, 0, 0, 255));
    EXPECT_FALSE(spinnerObject.IsActiveSelf());
    EXPECT_TRUE(ImageOf(controller).Sprite());
    // White although loadingImageColor is already set: that tint belongs to the loading state
    // only.
    EXPECT_EQ(ImageOf(controller).Color(), Color::White());
    EXPECT_EQ(SizeOf(controller), Vector2(640, 360));
    EXPECT_FALSE(controller.IsLoadingState());

    controller.SetLoadingState();
    EXPECT_TRUE(spinnerObject.IsActiveSelf());
    EXPECT_FALSE(ImageOf(controller).Sprite());
    EXPECT_EQ(ImageOf(controller).Color(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(SizeOf(controller), Vector2(640, 360));  // keeps its last size
    EXPECT_TRUE(controller.IsLoadingState());

    // A portrait picture after a landscape one shows that leaving the loading state also fits the
    // size anew: 108 × 360 / 192 = 202.5.
    controller.SetTexture(Texture::Solid(108, 192, 0, 0, 0, 255));
    EXPECT_FALSE(spinnerObject.IsActiveSelf());
    EXPECT_NEAR(SizeOf(controller).x, 202.5f, 1e-3);
}

}  // namespace
}  // namespace widgets::testing
