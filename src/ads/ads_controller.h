#pragma once

#include <memory>

#include "ads/ads_result.h"
#include "ads/banner_ad_mediation.h"
#include "ads/general_ad_settings.h"
#include "ads/inter_ad_mediation.h"
#include "ads/video_ad_mediation.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/canvas_group.h"

namespace ads::admob {
class AdmobController;
}
namespace ads::tessel {
class TesselAdsController;
}
namespace ads::native {
class NativeComponentsContainer;
}

namespace ads {

// The one facade of all advertising: a mediation per format over both networks (first network
// first), the consent decision, and the native ad places. Exists once; created with the start
// scene (AddComponent<AdsController>(settings, blockingImage)), where it becomes Instance().
// Nothing is requested until StartLoadingAds. Frame thread only.
class AdsController : public engine::scene::Component {
public:
    // The live facade (null when none exists).
    static AdsController* Instance();

    // Scene-bound values: the ad settings asset and the full-screen canvas group that the first
    // network's interstitial makes catch every touch (it may also be set later, before
    // StartLoadingAds).
    explicit AdsController(GeneralAdSettings settings,
                           engine::ui::CanvasGroup* blockingImage = nullptr);
    ~AdsController() override;

    GeneralAdSettings adSettings;
    engine::scene::ObjectRef<engine::ui::CanvasGroup> blockingImage;

    // A network still needs the user's consent choice.
    bool NeedShowConsentPage() const;
    // Once per run (later calls do nothing): fills the waterfalls and starts both networks.
    void StartLoadingAds();
    bool IsInterAdLoaded() const;
    void ShowInterAd(AdsResultAction resultAction = {});
    void ShowVideoAd(AdsResultAction resultAction = {});
    // A native ad place that waits for an ad.
    void RegisterNewNative(native::NativeComponentsContainer& nativeToRegister);

    admob::AdmobController& AdmobController() const { return *_admobController; }
    tessel::TesselAdsController& TesselAdsController() const { return *_tesselAdsController; }
    BannerAdMediation& BannerMediation() const { return *_bannerAd; }
    InterAdMediation& InterMediation() const { return *_interAd; }
    VideoAdMediation& VideoMediation() const { return *_videoAd; }
    bool IsAdsStarted() const { return _isAdsStarted; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddAdmobToWaterfall();
    void AddTesselAdsToWaterfall();

    // The controllers outlive the mediations, which unsubscribe from their banners.
    std::unique_ptr<admob::AdmobController> _admobController;
    std::unique_ptr<tessel::TesselAdsController> _tesselAdsController;
    std::unique_ptr<BannerAdMediation> _bannerAd;
    std::unique_ptr<InterAdMediation> _interAd;
    std::unique_ptr<VideoAdMediation> _videoAd;
    bool _isAdsStarted = false;
};

}  // namespace ads
