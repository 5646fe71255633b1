#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"

namespace platform::ads_sdk {

// The stand-in networks draw their ads themselves, as a real SDK draws its own views: on root
// canvases of their own above every page, laid out in the 360-point-wide space that ad sizes
// are given in.
class SdkWidgets {
public:
    static constexpr int BannerSortingOrder = 20000;
    static constexpr int FullScreenSortingOrder = 30000;
    static constexpr float ReferenceWidth = 360;
    static constexpr float ReferenceHeight = 640;

    static constexpr engine::math::Color Backdrop{0.035f, 0.039f, 0.051f, 1};
    static constexpr engine::math::Color Surface{0.133f, 0.141f, 0.169f, 1};
    static constexpr engine::math::Color TextColor{0.95f, 0.95f, 0.96f, 1};
    static constexpr engine::math::Color MutedText{0.66f, 0.68f, 0.72f, 1};
    static constexpr engine::math::Color TestBadge{0.98f, 0.78f, 0.18f, 1};

    // A root object with a canvas at the order, scaled so that its short side is ReferenceWidth.
    static engine::scene::SceneObject& Root(const std::string& name, int sortingOrder);

    // Anchors, pivot, position and size in one call.
    static void Place(engine::scene::SceneObject& object, engine::math::Vector2 anchorMin,
                      engine::math::Vector2 anchorMax, engine::math::Vector2 pivot,
                      engine::math::Vector2 position, engine::math::Vector2 size);
    static void Stretch(engine::scene::SceneObject& object);

    static engine::ui::Image& Solid(const std::string& name, engine::scene::SceneObject& parent,
                                    engine::math::Color color);
    // The picture keeps its proportions; without a texture the element stays clear.
    static engine::ui::Image& Picture(const std::string& name, engine::scene::SceneObject& parent,
                                      const engine::render::TexturePtr& texture);
    static engine::ui::Text& Label(const std::string& name, engine::scene::SceneObject& parent,
                                   const std::string& text, float size, engine::math::Color color,
                                   engine::ui::TextAnchor alignment);
    static engine::ui::Button& Button(const std::string& name, engine::scene::SceneObject& parent,
                                      engine::math::Color color, const std::string& caption,
                                      float captionSize);
    // The yellow "Test ad" mark of test mode.
    static engine::scene::SceneObject& TestAdBadge(engine::scene::SceneObject& parent,
                                                   engine::math::Vector2 topLeft);
};

}  // namespace platform::ads_sdk
