/*
 * Draws one banner ad as a strip of widgets on its own root canvas. Create builds the widgets
 * once, empty and hidden; SetAd then fills them and may be called again for a later ad, and
 * SetVisible shows or hides the whole canvas without touching the content. While the strip is up,
 * LateUpdate keeps moving it clear of the screen's unsafe edge, so the position given at creation
 * is just a start.
 */
#include "platform/ads_sdk/banner_strip_view.h"

#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "platform/ads_sdk/sdk_widgets.h"

namespace platform::ads_sdk {

using engine::math::Vector2;
using engine::scene::SceneObject;

BannerStripView& BannerStripView::Create(const std::string& rootName, Vector2 sizeInPoints,
                                         bool isAtTop) {
    SceneObject& root = SdkWidgets::Root(rootName, SdkWidgets::BannerSortingOrder);
    BannerStripView& view = root.AddComponent<BannerStripView>();
    view._isAtTop = isAtTop;
    engine::ui::Image& strip = SdkWidgets::Solid(std::string(StripName), root, SdkWidgets::Surface);
    strip.SetIsRaycastTarget(true);
    // The same edge value serves both anchors and the pivot, so the strip grows inward from its
    // screen edge: 1 hangs it from the top, 0 stands it on the bottom.
    float edge = isAtTop ? 1.0f : 0.0f;
    SdkWidgets::Place(strip.Object(), {0.5f, edge}, {0.5f, edge}, {0.5f, edge}, {0, 0},
                      sizeInPoints);
    view._strip = &strip.Object();
    engine::ui::Image& accent = SdkWidgets::Solid("Accent", strip.Object(), SdkWidgets::Surface);
    // The anchors span the strip's full height, so the size's 0 means no height beyond that, while
    // 3 is the real width.
    SdkWidgets::Place(accent.Object(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3, 0});
    view._accentBar = &accent;
    engine::ui::Image& picture = SdkWidgets::Picture("Banner Picture", strip.Object(), nullptr);
    SdkWidgets::Stretch(picture.Object());
    view._picture = &picture;
    engine::ui::Text& headline =
        SdkWidgets::Label("Banner Headline", strip.Object(), "", 14, SdkWidgets::TextColor,
                          engine::ui::TextAnchor::MiddleLeft);
    view._headline = &headline;
    engine::ui::Text& action =
        SdkWidgets::Label("Banner Action", strip.Object(), "", 11, SdkWidgets::MutedText,
                          engine::ui::TextAnchor::MiddleLeft);
    view._action = &action;
    SceneObject& badge = SdkWidgets::TestAdBadge(strip.Object(), {6, 4});
    badge.SetActive(false);
    view._badge = &badge;
    root.SetActive(false);
    return view;
}

void BannerStripView::SetAd(const HouseAdCreative& creative, const std::string& languageCode,
                            bool isTestAd) {
    // The words sit on the calm left part of the picture, after the test mark when there is one.
    float left = isTestAd ? 70.0f : 10.0f;
    // Each part is reached through a reference that may give null; a missing part is skipped and
    // the others are still filled.
    if (auto* headline = _headline.Get()) {
        headline->SetText(HouseAdCreative::TextIn(creative.headline, languageCode));
        // The headline's right end stays at 230 in both cases: 10 + 220 without the test mark, 70
        // + 160 with it.
        SdkWidgets::Place(headline->Object(), {0, 1}, {0, 1}, {0, 1}, {left, -3}, {230 - left, 24});
    }
    if (auto* action = _action.Get()) {
        action->SetText(HouseAdCreative::TextIn(creative.callToAction, languageCode));
        SdkWidgets::Place(action->Object(), {0, 1}, {0, 1}, {0, 1}, {10, -27}, {220, 20});
    }
    if (auto* picture = _picture.Get()) {
        // Both branches set sprite and colour, because the strip is reused: an ad without a banner
        // must not keep the last picture, and the next one with a banner must not stay
        // transparent.
        if (creative.banner) {
            picture->SetSprite(engine::render::Sprite::FromTexture(creative.banner));
            picture->SetColor(engine::math::Color::White());
        } else {
            picture->SetSprite(nullptr);
            picture->SetColor(engine::math::Color::Clear());
        }
    }
    if (auto* accent = _accentBar.Get()) {
        accent->SetColor(creative.accent);
    }
    if (auto* badge = _badge.Get()) {
        badge->SetActive(isTestAd);
    }
}

void BannerStripView::SetVisible(bool isVisible) {
    Object().SetActive(isVisible);
}

// Asks for the state in the hierarchy, so an inactive parent also counts as hidden.
bool BannerStripView::IsVisible() const {
    return Object().IsActiveInHierarchy();
}

void BannerStripView::LateUpdate() {
    // Stay clear of a notch or a gesture bar.
    auto* canvas = GetComponent<engine::ui::Canvas>();
    auto* strip = _strip.Get();
    if (canvas == nullptr || strip == nullptr) {
        return;
    }
    const auto& screen = engine::render::Screen::Instance();
    engine::math::Rect safe = screen.SafeArea();
    float scale = canvas->ScaleFactor();
    // Screen pixels become canvas units through the scale factor. With a height of 2400, a safe
    // top at 2280 and a scale of 3, a top strip moves by -(2400 - 2280) / 3 = -40, which is down;
    // a bottom strip with safe.y at 90 moves up by 30.
    float inset =
        _isAtTop ? -(static_cast<float>(screen.Height()) - safe.YMax()) / scale : safe.y / scale;
    strip->Transform().SetAnchoredPosition({0, inset});
}

}  // namespace platform::ads_sdk
