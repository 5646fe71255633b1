/*
 * Builds the demo's scene in code: a page with a title, two buttons that show ads, a status line
 * for their results, and two native ad places. The buttons reach the ads controller through its
 * singleton when tapped, and the outcome comes back through a callback that rewrites the status
 * line. Build creates things in order of dependence: the blocking layer before the controller that
 * receives it, the container pool before the places that draw from it, and loading last.
 */
#include "tools/ads_demo/ads_demo_scene.h"

#include <memory>
#include <string>

#include "ads/ads_controller.h"
#include "ads/native/native_ad_template.h"
#include "ads/native/native_components_container.h"
#include "ads/native/native_containers_creator.h"
#include "ads/native/native_containers_pool.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace tools::ads_demo {

namespace {

using engine::math::Color;
using engine::math::Rect;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Positions from the parent's top-left corner, x right, y down.
void Place(SceneObject& object, const Rect& box) {
    // Anchor and pivot both sit in the top-left corner, where the engine's y points up, hence the
    // negated y. A box at y 136 and 128 high spans 136 to 264 below the parent's top.
    auto& transform = object.Transform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetAnchoredPosition({box.x, -box.y});
    transform.SetSizeDelta({box.width, box.height});
}

SceneObject& Canvas(const std::string& name, int sortingOrder) {
    SceneObject& root = SceneObject::Create(name);
    root.AddComponent<ui::CanvasScaler>();
    root.AddComponent<ui::Canvas>().SetSortingOrder(sortingOrder);
    return root;
}

ui::Text& Label(const std::string& name, SceneObject& parent, const std::string& text, float size,
                Color color, ui::TextAnchor alignment) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Labels don't take part in raycasts, so a tap on a caption reaches the button under it.
    label.SetIsRaycastTarget(false);
    return label;
}

ui::Button& Button(const std::string& name, SceneObject& parent, const std::string& caption,
                   const Rect& box) {
    SceneObject& object = SceneObject::Create(name, &parent);
    Place(object, box);
    ui::Image& background = object.AddComponent<ui::Image>();
    // Without the sprite the button stays a plain rectangle in the accent colour and works the
    // same.
    if (auto sprite = widgets::UiSprites::Get("rounded_small")) {
        background.SetSprite(sprite);
        background.SetType(ui::ImageType::Sliced);
    }
    background.SetColor(PageStyle::Accent);
    ui::Button& button = object.AddComponent<ui::Button>();
    ui::Text& text = Label("Caption", object, caption, PageStyle::BodySize, PageStyle::Text,
                           ui::TextAnchor::MiddleCenter);
    text.Object().Transform().SetAnchors({0, 0}, {1, 1});
    // With the anchors stretched, a zero size delta makes the caption exactly as large as the
    // button, so its centred text follows the box.
    text.Object().Transform().SetSizeDelta({0, 0});
    return button;
}

const char* ResultName(ads::AdsResult result) {
    switch (result) {
        case ads::AdsResult::Watched:
            return "Watched";
        case ads::AdsResult::NotReady:
            return "NotReady";
        case ads::AdsResult::Error:
            return "Error";
        case ads::AdsResult::ClosedEarly:
            return "ClosedEarly";
    }
    // Reached only by a value outside the cases above. Leaving out a default case lets a compiler
    // warn when a new result has no name here.
    return "?";
}

// The layer that the first network's interstitial makes catch every touch.
ui::CanvasGroup& BlockingLayer() {
    // The high sorting order puts the layer above the page, whose canvas uses 1.
    SceneObject& canvas = Canvas("Blocking Layer", 1000);
    SceneObject& cover = SceneObject::Create("Blocking Image", &canvas);
    cover.Transform().SetAnchors({0, 0}, {1, 1});
    cover.Transform().SetSizeDelta({0, 0});
    cover.AddComponent<ui::Image>().SetColor(Color::Clear());
    auto& group = cover.AddComponent<ui::CanvasGroup>();
    // The cover is invisible but spans the whole screen, so it starts out letting touches through.
    // Otherwise the buttons could not be tapped until something switched it off.
    group.SetIsBlocksRaycasts(false);
    return group;
}

void NativePool() {
    SceneObject& object = SceneObject::Create("Native Pool");
    object.AddComponent<ads::native::NativeContainersPool>();
    object.AddComponent<ads::native::NativeContainersCreator>(
        [](SceneObject* parent) -> SceneObject& {
            // The lambda spells out its reference return type, because a deduced one would be a
            // value and not the built object itself.
            return ads::native::NativeAdTemplate::Build(parent);
        });
}

// Takes a container from the pool and hangs it centred under the page's top edge, so NativePool
// must have run before. The pivot is at the top centre, so scaling shrinks the container towards
// that edge and it still starts exactly `top` units down.
void NativePlace(SceneObject& page, float top) {
    auto& container = ads::native::NativeContainersPool::Pool()->GetFree();
    SceneObject& object = container.Object();
    object.SetParent(&page);
    auto& transform = object.Transform();
    transform.SetAnchors({0.5f, 1}, {0.5f, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, -top});
    // Two places and the banner fit a 9:16 screen.
    transform.SetLocalScale(engine::math::Vector2(0.9f, 0.9f));
}

}  // namespace

void AdsDemoScene::Build(const ads::GeneralAdSettings& settings) {
    SceneObject& page = Canvas("Ads Demo", 1);
    ui::Image& background = page.AddComponent<ui::Image>();
    background.SetColor(PageStyle::Background);
    Place(Label("Title", page, "<b>Ads</b>", PageStyle::TitleSize, PageStyle::Text,
                ui::TextAnchor::MiddleLeft)
              .Object(),
          {PageStyle::Margin, 24, 600, 96});
    ui::Text& status = Label(StatusName, page, "Tap a button to show an ad.", PageStyle::SmallSize,
                             PageStyle::MutedText, ui::TextAnchor::MiddleLeft);
    Place(status.Object(), {PageStyle::Margin, 280, 984, 64});
    // A result can arrive long after the tap, so the callback holds a reference it can test
    // instead of a bare pointer to the label.
    engine::scene::ObjectRef<ui::Text> statusRef = &status;
    // Makes one callback per button: report("Interstitial") returns a function that writes, for
    // example, "Interstitial: Watched". The argument is used as a plain prefix, not as a format
    // string.
    auto report = [statusRef](const std::string& format) {
        return [statusRef, format](ads::AdsResult result) {
            if (statusRef) {
                statusRef->SetText(format + ": " + ResultName(result));
            }
        };
    };
    // The controller doesn't exist yet at this point. That works because the listener looks up the
    // instance on each tap, not while it is being registered.
    Button(InterstitialButtonName, page, "Interstitial", {PageStyle::Margin, 136, 480, 128})
        .AddListener(
            [report] { ads::AdsController::Instance()->ShowInterAd(report("Interstitial")); });
    Button(RewardedButtonName, page, "Rewarded video", {552, 136, 480, 128}).AddListener([report] {
        ads::AdsController::Instance()->ShowVideoAd(report("Rewarded video"));
    });

    ui::CanvasGroup& blocking = BlockingLayer();
    SceneObject& controller = SceneObject::Create("Ads Controller");
    controller.AddComponent<ads::AdsController>(settings, &blocking);
    NativePool();
    // The status line ends at 280 + 64 = 344, just above the first place. The tops are 1030 - 360
    // = 670 apart, so at scale 0.9 a container taller than about 744 units would run into the
    // second place.
    NativePlace(page, 360);
    NativePlace(page, 1030);
    ads::AdsController::Instance()->StartLoadingAds();
}

}  // namespace tools::ads_demo
