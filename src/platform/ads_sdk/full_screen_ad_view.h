#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads_sdk/full_screen_ad_content.h"

namespace platform::ads_sdk {

// An interstitial or a rewarded video of a stand-in network: it covers the screen above every
// page canvas and the app's blocking layer, takes the taps (also while the app's time scale is
// 0) and counts real time. The close button ends it; the call-to-action button counts as a
// click on the ad.
class FullScreenAdView : public engine::scene::Component {
public:
    static constexpr std::string_view CloseButtonName = "Ad Close Button";
    static constexpr std::string_view CallToActionName = "Ad Call To Action";
    static constexpr std::string_view CountdownName = "Ad Countdown";

    // Opens the ad on a new root canvas named rootName.
    static FullScreenAdView& Open(const std::string& rootName, const FullScreenAdContent& content);
    // True while any stand-in full-screen ad is on screen.
    static bool IsAnyOpen();

    std::function<void()> onClicked;
    std::function<void()> onRewardEarned;
    // Once, when the ad closes; tells whether the reward was earned.
    std::function<void(bool isRewardEarned)> onClosed;

    // What the close button does.
    void Close();
    bool IsRewardEarned() const { return _isRewardEarned; }
    double RemainingSeconds() const { return _remainingSeconds; }
    // The scale of the creative's portrait card on a canvas of that size (at most 1).
    static float FrameScale(engine::math::Vector2 canvasSize);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build(const FullScreenAdContent& content);
    void BuildTopBar(const FullScreenAdContent& content, engine::scene::SceneObject& root,
                     engine::scene::SceneObject& frame);
    void FitFrame();
    void BuildCreative(const FullScreenAdContent& content, engine::scene::SceneObject& root);
    void UpdateCountdown();

    // A child of this object, so it lives as long as the view.
    engine::scene::SceneObject* _frame = nullptr;
    engine::scene::ObjectRef<engine::ui::Button> _closeButton;
    engine::scene::ObjectRef<engine::ui::Text> _countdown;
    engine::scene::ObjectRef<engine::ui::Image> _progress;
    bool _isRewarded = false;
    bool _isRewardEarned = false;
    bool _isClosed = false;
    double _rewardSeconds = 0;
    double _remainingSeconds = 0;
    double _closeDelaySeconds = 0;
    double _elapsedSeconds = 0;
};

}  // namespace platform::ads_sdk
