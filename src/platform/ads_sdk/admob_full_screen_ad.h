#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/object_ref.h"
#include "platform/ads_sdk/admob_ad_error.h"
#include "platform/ads_sdk/admob_ad_format.h"
#include "platform/ads_sdk/admob_ad_request.h"
#include "platform/ads_sdk/admob_load_outcome.h"
#include "platform/ads_sdk/full_screen_ad_view.h"
#include "platform/ads_sdk/sdk_event.h"

namespace platform::ads_sdk {

// What the first network's interstitial and rewarded ads share: one ad loaded at a time, shown
// once (showing uses it up; load again for the next), events on the SDK's thread.
class AdmobFullScreenAd : public std::enable_shared_from_this<AdmobFullScreenAd> {
public:
    virtual ~AdmobFullScreenAd() = default;
    AdmobFullScreenAd(const AdmobFullScreenAd&) = delete;
    AdmobFullScreenAd& operator=(const AdmobFullScreenAd&) = delete;

    // A load while one is under way is ignored.
    void LoadAd(AdmobAdRequest request);
    bool IsLoaded() const { return _isLoaded; }
    // Shows the loaded ad, or raises failed-to-show when there is none.
    void Show();
    // True while its ad is on screen (frame thread).
    bool IsShowing() const { return static_cast<bool>(_view); }
    const std::string& UnitId() const { return _unitId; }
    // The ad on screen, for tests and automation (null when none).
    FullScreenAdView* View() const { return _view.Get(); }

    SdkEvent<>& OnAdLoaded() { return _onLoaded; }
    SdkEvent<const AdmobAdError*>& OnAdFailedToLoad() { return _onFailedToLoad; }
    SdkEvent<>& OnAdOpening() { return _onOpening; }
    SdkEvent<>& OnAdClosed() { return _onClosed; }
    SdkEvent<const AdmobAdError*>& OnAdFailedToShow() { return _onFailedToShow; }

protected:
    AdmobFullScreenAd(std::string unitId, AdmobAdFormat format);

    // The view is open; a rewarded ad wires its reward here (frame thread).
    virtual void OnViewOpened(FullScreenAdView& view) = 0;
    virtual FullScreenAdContent ContentFor(const AdmobLoadOutcome& ad) const;
    // Raises on the SDK's thread, keeping this ad alive until then.
    void RaiseLater(SdkEvent<>& event);

private:
    void StartLoad(AdmobAdRequest request);
    void ShowOnFrameThread();
    void RaiseErrorLater(SdkEvent<const AdmobAdError*>& event, AdmobAdError error);

    std::string _unitId;
    AdmobAdFormat _format;
    std::atomic<bool> _isLoaded = false;
    bool _isLoading = false;
    std::optional<AdmobLoadOutcome> _ad;
    engine::scene::ObjectRef<FullScreenAdView> _view;
    SdkEvent<> _onLoaded;
    SdkEvent<const AdmobAdError*> _onFailedToLoad;
    SdkEvent<> _onOpening;
    SdkEvent<> _onClosed;
    SdkEvent<const AdmobAdError*> _onFailedToShow;
};

}  // namespace platform::ads_sdk
