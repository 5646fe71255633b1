/*
 * Builds a full-screen ad out of SDK widgets and runs it on real time until it is closed. Open
 * makes the root canvas, adds the component, lets Build lay out the card and the top bar, and
 * counts the view as open. From then on Update refits the card, reveals the close button and runs
 * the reward countdown, while the buttons' listeners lead to onClicked and Close. The caller sets
 * the callbacks on the view that Open returns; Build raises none of them, so nothing is missed in
 * between.
 */
#include "platform/ads_sdk/full_screen_ad_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/scene/frame_loop.h"
#include "platform/ads_sdk/sdk_widgets.h"

namespace platform::ads_sdk {

using engine::math::Color;
using engine::scene::SceneObject;
namespace ui = engine::ui;

namespace {

// Returned by reference so that Open and OnDestroy change the one count in place. It is a plain
// int without a lock, so opening, destroying and asking must stay on one thread.
int& OpenCount() {
    static int count = 0;
    return count;
}

}  // namespace

FullScreenAdView& FullScreenAdView::Open(const std::string& rootName,
                                         const FullScreenAdContent& content) {
    SceneObject& root = SdkWidgets::Root(rootName, SdkWidgets::FullScreenSortingOrder);
    FullScreenAdView& view = root.AddComponent<FullScreenAdView>();
    view.Build(content);
    ++OpenCount();
    return view;
}

bool FullScreenAdView::IsAnyOpen() {
    return OpenCount() > 0;
}

void FullScreenAdView::Build(const FullScreenAdContent& content) {
    _isRewarded = content.isRewarded;
    // A negative length becomes 0. Such an ad earns its reward in its first Update, not here, so
    // the caller has had time to set onRewardEarned.
    _rewardSeconds = content.rewardSeconds > 0 ? content.rewardSeconds : 0;
    _remainingSeconds = _rewardSeconds;
    // A rewarded ad ignores closeDelaySeconds: its close button is there from the start, and
    // closing early simply earns nothing.
    _closeDelaySeconds = content.isRewarded ? 0 : content.closeDelaySeconds;
    SceneObject& root = Object();
    // The backdrop takes every tap that misses the buttons, so nothing reaches the app.
    ui::Image& backdrop = SdkWidgets::Solid("Full Screen Ad", root, SdkWidgets::Backdrop);
    backdrop.SetIsRaycastTarget(true);
    SdkWidgets::Stretch(backdrop.Object());
    // The creative is laid out on a portrait card of the reference size; on a shorter or
    // landscape canvas the card is scaled down whole, so its parts never run into each other.
    SceneObject& frame = SceneObject::Create("Ad Frame", &backdrop.Object());
    SdkWidgets::Place(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                      {SdkWidgets::ReferenceWidth, SdkWidgets::ReferenceHeight});
    _frame = &frame;
    BuildCreative(content, frame);
    BuildTopBar(content, backdrop.Object(), frame);
    FitFrame();
    UpdateCountdown();
}

// The smaller of the two ratios decides, so the whole card fits. A canvas of full reference width
// but half the height gives min(1, 0.5) = 0.5; one twice as large both ways gives 2, held down to
// 1. A canvas without a size yet gives 1, and the lower limit of 0.05 keeps the card from
// vanishing.
float FullScreenAdView::FrameScale(engine::math::Vector2 canvasSize) {
    if (canvasSize.x <= 0 || canvasSize.y <= 0) {
        return 1;
    }
    const float across = canvasSize.x / SdkWidgets::ReferenceWidth;
    const float down = canvasSize.y / SdkWidgets::ReferenceHeight;
    return std::clamp(std::min(across, down), 0.05f, 1.0f);
}

void FullScreenAdView::FitFrame() {
    if (_frame == nullptr) {
        return;
    }
    engine::scene::RectTransform& transform = _frame->Transform();
    const engine::scene::RectTransform* parent = transform.Parent();
    if (parent == nullptr) {
        return;
    }
    const float scale = FrameScale(parent->Rect().Size());
    // Written only when it differs, since this runs on each Update and the canvas size seldom
    // changes.
    if (transform.LocalScale().x != scale || transform.LocalScale().y != scale) {
        transform.SetLocalScale(engine::math::Vector2{scale, scale});
    }
}

// The badge and the close button hang on root, the unscaled backdrop, so the button keeps its size
// when the card shrinks. The countdown and its progress bar belong to the card and scale with it.
// They exist for rewarded ads alone, so the references to them stay empty for an interstitial.
void FullScreenAdView::BuildTopBar(const FullScreenAdContent& content, SceneObject& root,
                                   SceneObject& frame) {
    if (content.isTestAd) {
        SdkWidgets::TestAdBadge(root, {12, 14});
    }
    ui::Button& close =
        SdkWidgets::Button(std::string(CloseButtonName), root, Color(0.2f, 0.21f, 0.25f, 0.9f),
                           content.closeIcon ? "" : "X", 18);
    SdkWidgets::Place(close.Object(), {1, 1}, {1, 1}, {1, 1}, {-8, -8}, {40, 40});
    if (content.closeIcon) {
        ui::Image& icon = SdkWidgets::Picture("Icon", close.Object(), content.closeIcon);
        SdkWidgets::Place(icon.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                          {24, 24});
    }
    close.AddListener([this] { Close(); });
    // With a delay the button starts inactive, and Update turns it on.
    close.Object().SetActive(_closeDelaySeconds <= 0);
    _closeButton = &close;
    if (!_isRewarded) {
        return;
    }
    ui::Text& countdown = SdkWidgets::Label(std::string(CountdownName), frame, "", 14,
                                            SdkWidgets::TextColor, ui::TextAnchor::MiddleCenter);
    SdkWidgets::Place(countdown.Object(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {200, 24});
    _countdown = &countdown;
    ui::Image& track = SdkWidgets::Solid("Progress Track", frame, SdkWidgets::Surface);
    SdkWidgets::Place(track.Object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-24, 4});
    ui::Image& fill = SdkWidgets::Solid("Progress", track.Object(), content.accent);
    SdkWidgets::Stretch(fill.Object());
    fill.SetType(ui::ImageType::Filled);
    fill.SetFillMethod(engine::render::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    _progress = &fill;
}

void FullScreenAdView::BuildCreative(const FullScreenAdContent& content, SceneObject& root) {
    ui::Image& image = SdkWidgets::Picture("Ad Image", root, content.image);
    SdkWidgets::Place(image.Object(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -64}, {336, 189});
    ui::Image& icon = SdkWidgets::Picture("Ad Icon", root, content.icon);
    SdkWidgets::Place(icon.Object(), {0, 1}, {0, 1}, {0, 1}, {12, -268}, {56, 56});
    ui::Text& headline = SdkWidgets::Label("Ad Headline", root, content.headline, 17,
                                           SdkWidgets::TextColor, ui::TextAnchor::UpperLeft);
    SdkWidgets::Place(headline.Object(), {0, 1}, {0, 1}, {0, 1}, {78, -266}, {270, 28});
    ui::Text& advertiser = SdkWidgets::Label("Ad Advertiser", root, content.advertiser, 12,
                                             SdkWidgets::MutedText, ui::TextAnchor::UpperLeft);
    SdkWidgets::Place(advertiser.Object(), {0, 1}, {0, 1}, {0, 1}, {78, -298}, {270, 20});
    ui::Text& body = SdkWidgets::Label("Ad Body", root, content.body, 13, SdkWidgets::TextColor,
                                       ui::TextAnchor::UpperLeft);
    SdkWidgets::Place(body.Object(), {0, 1}, {0, 1}, {0, 1}, {12, -338}, {336, 120});
    ui::Text& smallPrint = SdkWidgets::Label(
        "Ad Small Print", root, content.isPersonalized ? "Personalised ad" : "Non-personalised ad",
        10, SdkWidgets::MutedText, ui::TextAnchor::MiddleCenter);
    SdkWidgets::Place(smallPrint.Object(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {336, 16});
    ui::Button& action = SdkWidgets::Button(std::string(CallToActionName), root, content.accent,
                                            content.callToAction, 16);
    SdkWidgets::Place(action.Object(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {312, 48});
    action.AddListener([this] {
        if (onClicked) {
            onClicked();
        }
    });
}

void FullScreenAdView::Update() {
    if (_isClosed) {
        return;
    }
    FitFrame();
    // Real time: the app may have stopped its own clock while the ad is up.
    double delta = engine::core::Clock::Instance().UnscaledDeltaTime();
    _elapsedSeconds += delta;
    auto* close = _closeButton.Get();
    // Only an inactive button is looked at, so once shown it is not hidden again. With a delay of
    // 2 s it appears in the first frame where the elapsed time reaches 2.
    if (close != nullptr && !close->Object().IsActiveSelf()) {
        close->Object().SetActive(_elapsedSeconds >= _closeDelaySeconds);
    }
    // The close button's delay and the reward countdown run on frames; once both are over the
    // ad stands still until it is tapped.
    const bool isCloseWaiting = close != nullptr && !close->Object().IsActiveSelf();
    if (isCloseWaiting || (_isRewarded && !_isRewardEarned)) {
        engine::scene::FrameLoop::Instance().RequestFrame();
    }
    if (!_isRewarded || _isRewardEarned) {
        return;
    }
    _remainingSeconds -= delta;
    if (_remainingSeconds <= 0) {
        _remainingSeconds = 0;
        // Set before the callback, so IsRewardEarned already answers true inside it, and the early
        // return above keeps the reward from being raised twice.
        _isRewardEarned = true;
        if (onRewardEarned) {
            onRewardEarned();
        }
    }
    UpdateCountdown();
}

void FullScreenAdView::UpdateCountdown() {
    if (!_isRewarded) {
        return;
    }
    if (auto* countdown = _countdown.Get()) {
        // Rounded up, so the text does not reach 0 while time is left. With 5 s in all and 4.5 s
        // remaining it reads "Reward in 5 s", and the bar below is filled to 1 - 4.5 / 5 = 0.1.
        countdown->SetText(
            _isRewardEarned
                ? std::string("Reward earned")
                : "Reward in " + std::to_string(static_cast<int>(std::ceil(_remainingSeconds))) +
                      " s");
    }
    if (auto* progress = _progress.Get()) {
        // A length of 0 would divide by zero, so the bar is then shown full.
        float done = _rewardSeconds > 0
                         ? static_cast<float>(1.0 - _remainingSeconds / _rewardSeconds)
                         : 1.0f;
        progress->SetFillAmount(done);
    }
}

void FullScreenAdView::Close() {
    if (_isClosed) {
        return;
    }
    // Set first, so a second call, even one made from onClosed, returns at once and the callback
    // runs a single time. It also stops Update from counting on.
    _isClosed = true;
    Object().Destroy();
    if (onClosed) {
        onClosed(_isRewardEarned);
    }
}

void FullScreenAdView::OnDestroy() {
    // Counted down here and not in Close, so a view destroyed along with its object, without
    // Close, leaves the count as well. In that case onClosed is not raised.
    --OpenCount();
}

}  // namespace platform::ads_sdk
