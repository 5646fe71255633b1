#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/object_ref.h"
#include "platform/ads_sdk/admob_ad_error.h"
#include "platform/ads_sdk/admob_ad_position.h"
#include "platform/ads_sdk/admob_ad_request.h"
#include "platform/ads_sdk/admob_ad_size.h"
#include "platform/ads_sdk/admob_load_outcome.h"
#include "platform/ads_sdk/banner_strip_view.h"
#include "platform/ads_sdk/sdk_event.h"

namespace platform::ads_sdk {

// A banner view of the first network. It is drawn once it has loaded an ad, unless hidden;
// with a refresh interval set it loads a new ad by itself and raises loaded again. Events come
// on the SDK's thread; the loaded event is raised before the newly loaded banner is drawn, so a
// handler that hides it there keeps it off the screen.
class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
public:
    static std::shared_ptr<AdmobBannerView> Create(std::string unitId, AdmobAdSize size,
                                                   AdmobAdPosition position);
    ~AdmobBannerView();
    AdmobBannerView(const AdmobBannerView&) = delete;
    AdmobBannerView& operator=(const AdmobBannerView&) = delete;

    void LoadAd(AdmobAdRequest request);
    void Show();
    void Hide();
    // Removes the view; it loads and shows nothing more.
    void Destroy();

    bool IsLoaded() const { return _isLoaded; }
    // Drawn now (frame thread).
    bool IsVisible() const;
    const std::string& UnitId() const { return _unitId; }

    SdkEvent<>& OnBannerAdLoaded() { return _onLoaded; }
    // The error may be null.
    SdkEvent<const AdmobAdError*>& OnBannerAdLoadFailed() { return _onLoadFailed; }

private:
    AdmobBannerView(std::string unitId, AdmobAdSize size, AdmobAdPosition position);

    // Frame thread.
    void StartLoad(AdmobAdRequest request);
    void OnOutcome(AdmobLoadOutcome outcome, const AdmobAdRequest& request);
    void ApplyVisibility();
    BannerStripView* EnsureView();

    std::string _unitId;
    AdmobAdSize _size;
    AdmobAdPosition _position;
    std::atomic<bool> _isLoaded = false;
    std::atomic<bool> _isHidden = false;
    std::atomic<bool> _isDestroyed = false;
    bool _isLoading = false;
    std::optional<AdmobLoadOutcome> _ad;
    engine::scene::ObjectRef<BannerStripView> _view;
    SdkEvent<> _onLoaded;
    SdkEvent<const AdmobAdError*> _onLoadFailed;
};

}  // namespace platform::ads_sdk
