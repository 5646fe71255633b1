/*
 * Builds the card of a native ad from scene objects created in code, a fresh one on each call.
 * Build makes the root, then adds the parts through small helpers that create an object, place it
 * and, for the parts an ad fills in, give it a tap target. References to those parts are gathered
 * in a bindings struct, which is handed to the NativeComponentsContainer added to the root at the
 * end. The boxes are fixed numbers that depend on each other and on Width and Height, so a change
 * to one usually moves its neighbours.
 */
#include "ads/native/native_ad_template.h"

#include <string>

#include "ads/native/box_collider_size_fitter_to_transform_size.h"
#include "ads/native/native_components_container.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "widgets/image_controller.h"
#include "widgets/page_style.h"
#include "widgets/rect_transform_extensions.h"
#include "widgets/rounding_loading_element.h"
#include "widgets/ui_sprites.h"

namespace ads::native {

namespace {

using engine::math::Color;
using engine::math::Rect;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Positions from the card's top-left corner, x right, y down.
void Place(SceneObject& object, const Rect& box) {
    // Anchors and pivot are both the top-left corner, so the position is the distance between the
    // two corners. The interface's y axis points up, hence the minus: the icon's box {24, 88, 128,
    // 128} gives the position (24, -88).
    auto& transform = object.Transform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetAnchoredPosition({box.x, -box.y});
    transform.SetSizeDelta({box.width, box.height});
}

ui::Image& Panel(const std::string& name, SceneObject& parent, Color color, const char* sprite) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Image& image = object.AddComponent<ui::Image>();
    // Sliced is set only together with a sprite; when none is found, the panel keeps its colour
    // and nothing else.
    if (auto picture = widgets::UiSprites::Get(sprite)) {
        image.SetSprite(picture);
        image.SetType(ui::ImageType::Sliced);
    }
    image.SetColor(color);
    return image;
}

// A tap target: a box collider that keeps the element's drawn size.
void MakeTapTarget(SceneObject& object) {
    object.AddComponent<engine::physics::BoxCollider>();
    object.AddComponent<BoxColliderSizeFitterToTransformSize>();
}

ui::Text& Label(const std::string& name, SceneObject& parent, const Rect& box, float size,
                Color color, ui::TextAnchor alignment) {
    SceneObject& object = SceneObject::Create(name, &parent);
    Place(object, box);
    ui::Text& text = object.AddComponent<ui::Text>();
    // The strings come from the ad, so markup characters in them are shown as they are and not
    // read as formatting.
    text.SetIsRichText(false);
    // The card keeps the network's fixed format at every text size of the app.
    text.SetIsFollowingTextScale(false);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(alignment);
    // Taps are taken by the box collider added below, not by the drawn text.
    text.SetIsRaycastTarget(false);
    MakeTapTarget(object);
    return text;
}

// Returns the controller rather than the image, as the bindings hold pictures by their
// ImageController.
widgets::ImageController& Picture(const std::string& name, SceneObject& parent, const Rect& box) {
    SceneObject& object = SceneObject::Create(name, &parent);
    Place(object, box);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetIsPreserveAspect(true);
    image.SetIsRaycastTarget(false);
    MakeTapTarget(object);
    return object.AddComponent<widgets::ImageController>();
}

// The tag belongs to the app and not to the ad: it is not bound, and neither it nor its caption
// gets a tap target.
void AdTag(SceneObject& card) {
    ui::Image& tag = Panel("Ad Tag", card, PageStyle::Accent, "rounded_small");
    Place(tag.Object(), {24, 24, 128, 48});
    tag.SetIsRaycastTarget(false);
    SceneObject& caption = SceneObject::Create("Caption", &tag.Object());
    // Anchors on opposite corners with a zero size delta stretch the caption over the whole tag,
    // so it follows the tag's box.
    caption.Transform().SetAnchors({0, 0}, {1, 1});
    caption.Transform().SetSizeDelta({0, 0});
    ui::Text& text = caption.AddComponent<ui::Text>();
    text.SetFontSize(30);
    text.SetIsFollowingTextScale(false);
    // "Реклама" is wider than the tag at 30: the word gets smaller, it does not break.
    text.SetIsWrapping(false);
    text.SetIsAutoSize(true);
    text.SetAutoSizeRange(20, 30);
    text.SetColor(PageStyle::Text);
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    text.SetIsRaycastTarget(false);
    using localization::LanguageId;
    // No string is set on the text itself; the captions for the four languages are held by this
    // component.
    caption.AddComponent<localization::TextLocalization>(
        std::vector<localization::LocalizedString>{{LanguageId::English, "Ad"},
                                                   {LanguageId::Russian, "Реклама"},
                                                   {LanguageId::Portuguese, "Anúncio"},
                                                   {LanguageId::Spanish, "Anuncio"}});
}

widgets::RoundingLoadingElement& Spinner(SceneObject& card) {
    SceneObject& object = SceneObject::Create("Spinner", &card);
    // Both anchors are the middle of the card, so the ring needs no offset and would stay centred
    // if the card's size changed.
    object.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object.Transform().SetSizeDelta({120, 120});
    ui::Image& ring = object.AddComponent<ui::Image>();
    ring.SetSprite(widgets::UiSprites::Get("ring"));
    ring.SetType(ui::ImageType::Filled);
    ring.SetColor(PageStyle::AccentText);
    ring.SetIsRaycastTarget(false);
    return object.AddComponent<widgets::RoundingLoadingElement>(&ring);
}

}  // namespace

SceneObject& NativeAdTemplate::Build(SceneObject* parent) {
    SceneObject& card = SceneObject::Create("Native Ad", parent);
    // The root gets a size but no position, which is left to the code that takes the card.
    card.Transform().SetSizeDelta({Width, Height});
    ui::Image& background = card.AddComponent<ui::Image>();
    if (auto picture = widgets::UiSprites::Get("panel")) {
        background.SetSprite(picture);
        background.SetType(ui::ImageType::Sliced);
    }
    background.SetColor(PageStyle::Panel);

    // Must be filled before the container is added below, since the container receives it in its
    // constructor.
    NativeComponentsBindings bindings;
    AdTag(card);
    // The margin is 24 on both sides. The text column starts at 24 + 128 + 24 = 176, right of the
    // icon, and ends at 176 + 784 = 960, which is Width - 24.
    bindings.iconTexture = &Picture("Icon", card, {24, 88, 128, 128});
    bindings.headlineText = &Label("Headline", card, {176, 84, 784, 64}, PageStyle::HeadingSize,
                                   PageStyle::Text, ui::TextAnchor::MiddleLeft);
    bindings.advertiserText = &Label("Advertiser", card, {176, 152, 784, 48}, PageStyle::SmallSize,
                                     PageStyle::MutedText, ui::TextAnchor::MiddleLeft);
    bindings.adChoicesLogoTexture = &Picture("Ad Choices", card, {912, 24, 48, 48});
    bindings.bodyText =
        &Label("Body", card, {24, 236, 936, 104}, 34, PageStyle::Text, ui::TextAnchor::UpperLeft);
    // The pivot set below moves from the corner (24, 352) to the box's centre, (24 + 468, 352 +
    // 120) = (492, 472), while the box itself stays where it is.
    widgets::ImageController& image = Picture("Image", card, {24, 352, 936, 240});
    // A picture narrower than its box stays in the middle of it.
    widgets::RectTransformExtensions::SetPivotWithSamePosition(image.Object().Transform(),
                                                               {0.5f, 0.5f});
    bindings.imageTexture = &image;
    ui::Image& button = Panel("Call To Action Button", card, PageStyle::Accent, "rounded_small");
    // Ends at 608 + 96 = 704, which leaves the same margin of 24 under it as at the sides.
    Place(button.Object(), {24, 608, 936, 96});
    button.SetIsRaycastTarget(false);
    bindings.buttonImageObject = &button.Object();
    // The label is a child of the button, so its box counts from the button's corner. It has the
    // button's full size, and its collider therefore makes the whole button a tap target.
    bindings.buttonText =
        &Label("Call To Action", button.Object(), {0, 0, 936, 96}, PageStyle::BodySize,
               PageStyle::Text, ui::TextAnchor::MiddleCenter);
    bindings.loadingElement = &Spinner(card);
    card.AddComponent<NativeComponentsContainer>(bindings);
    return card;
}

}  // namespace ads::native
