#pragma once

#include <cstdint>
#include <memory>

#include "ads/i_ads.h"
#include "engine/core/object_ref.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/canvas_group.h"
#include "platform/ads_sdk/admob_ad_error.h"
#include "platform/ads_sdk/admob_interstitial_ad.h"

namespace ads::admob {

class AdmobController;

// The first network's interstitial. While it is up (and for the frame between a not-ready
// answer and its report) the app's time stands still and the blocking canvas group swallows
// every touch. Each result reaches the caller on the frame thread, through the SDK's executor,
// and is followed by the next load.
class InterAd : public IAds {
public:
    explicit InterAd(AdmobController& admobController);
    ~InterAd() override;
    InterAd(const InterAd&) = delete;
    InterAd& operator=(const InterAd&) = delete;

    void ShowAd(AdsResultAction resultAction) override;
    bool IsLoaded() const override;
    void LoadAd() override;

    // The full-screen canvas group that catches touches while an interstitial is up.
    engine::ui::CanvasGroup* BlockingImage() const { return _blockingImage.Get(); }
    void SetBlockingImage(engine::ui::CanvasGroup* blockingImage) {
        _blockingImage = blockingImage;
    }
    // Time scale 0 and touches blocked; and back.
    void BlockScreen();
    void UnblockScreen();

    platform::ads_sdk::AdmobInterstitialAd& Interstitial() const { return *_interstitialAd; }

private:
    // From any thread: the rest runs on the frame thread.
    void ReportResult(AdsResult result, const engine::core::ObjectRef<InterAd>& self);
    void OnResultOnFrameThread(AdsResult result);

    AdmobController& _admobController;
    engine::scene::ObjectRef<engine::ui::CanvasGroup> _blockingImage;
    std::shared_ptr<platform::ads_sdk::AdmobInterstitialAd> _interstitialAd;
    AdsResultAction _resultAction;
    uint64_t _onClosedId = 0;
    uint64_t _onFailedToShowId = 0;
    uint64_t _onFailedToLoadId = 0;
    engine::core::Lifetime _lifetime;
};

}  // namespace ads::admob
