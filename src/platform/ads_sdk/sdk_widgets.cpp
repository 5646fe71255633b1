/*
 * Builds the scene objects that ads are drawn with. Root makes the scaled canvas, and the other
 * creating helpers attach a new child to a given parent and hand back a reference for further
 * setup. Solid is the shared base of Picture, Button and TestAdBadge, while Label supplies their
 * texts. Plain elements keep their default layout until the caller runs Place or Stretch on them.
 */
#include "platform/ads_sdk/sdk_widgets.h"

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace platform::ads_sdk {

using engine::math::Color;
using engine::math::Vector2;
using engine::scene::SceneObject;
namespace ui = engine::ui;

SceneObject& SdkWidgets::Root(const std::string& name, int sortingOrder) {
    SceneObject& root = SceneObject::Create(name);
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.scaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {ReferenceWidth, ReferenceHeight};
    // Zero makes the width decide the scale: a portrait screen 1080 pixels wide gives 1080 / 360 =
    // 3 pixels per unit, whatever its height.
    scaler.matchWidthOrHeight = 0;
    // Ad sizes are points of the short side (AdmobAdSize), in landscape too.
    scaler.isMatchingOrientation = true;
    root.AddComponent<ui::Canvas>().SetSortingOrder(sortingOrder);
    return root;
}

void SdkWidgets::Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 size) {
    auto& transform = object.Transform();
    transform.SetAnchors(anchorMin, anchorMax);
    transform.SetPivot(pivot);
    transform.SetAnchoredPosition(position);
    transform.SetSizeDelta(size);
}

// Anchors on the parent's opposite corners with a zero size delta make the element exactly as
// large as its parent, and it follows when the parent is resized.
void SdkWidgets::Stretch(SceneObject& object) {
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

ui::Image& SdkWidgets::Solid(const std::string& name, SceneObject& parent, Color color) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetColor(color);
    // Decoration must not take taps meant for a control beneath it; Button switches this on again
    // for its own background.
    image.SetIsRaycastTarget(false);
    return image;
}

ui::Image& SdkWidgets::Picture(const std::string& name, SceneObject& parent,
                               const engine::render::TexturePtr& texture) {
    ui::Image& image = Solid(name, parent, Color::White());
    if (texture) {
        image.SetSprite(engine::render::Sprite::FromTexture(texture));
        image.SetIsPreserveAspect(true);
    } else {
        // An image without a sprite would show as a white block, because Solid was given white
        // above.
        image.SetColor(Color::Clear());
    }
    return image;
}

ui::Text& SdkWidgets::Label(const std::string& name, SceneObject& parent, const std::string& text,
                            float size, Color color, ui::TextAnchor alignment) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Text& label = object.AddComponent<ui::Text>();
    // Ad texts come from data, so any markup characters in them are shown as written.
    label.SetIsRichText(false);
    // The network's views keep their own sizes: the app's text size is for its own pages.
    label.SetIsFollowingTextScale(false);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetIsRaycastTarget(false);
    return label;
}

ui::Button& SdkWidgets::Button(const std::string& name, SceneObject& parent, Color color,
                               const std::string& caption, float captionSize) {
    ui::Image& background = Solid(name, parent, color);
    // The background is what receives the taps; with the setting left by Solid the button could
    // not be pressed.
    background.SetIsRaycastTarget(true);
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    // An empty caption adds no text child, which leaves the button free for other content.
    if (!caption.empty()) {
        ui::Text& text = Label("Caption", background.Object(), caption, captionSize, TextColor,
                               ui::TextAnchor::MiddleCenter);
        Stretch(text.Object());
    }
    return button;
}

SceneObject& SdkWidgets::TestAdBadge(SceneObject& parent, Vector2 topLeft) {
    ui::Image& badge = Solid("Test Ad Badge", parent, TestBadge);
    // The canvas's y axis points up while topLeft counts downwards from the parent's top edge,
    // hence the minus: {8, 12} becomes position (8, -12).
    Place(badge.Object(), {0, 1}, {0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, {58, 18});
    ui::Text& text = Label("Test Ad Text", badge.Object(), "Test ad", 11, Color(0.1f, 0.1f, 0.1f),
                           ui::TextAnchor::MiddleCenter);
    Stretch(text.Object());
    return badge.Object();
}

}  // namespace platform::ads_sdk
