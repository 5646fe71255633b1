#include "ads/admob/banner_ad.h"

#include <string>

#include "ads/admob/admob_controller.h"
#include "engine/core/log.h"
#include "platform/ads_sdk/admob_ad_size.h"
#include "platform/ads_sdk/admob_event_executor.h"

namespace ads::admob {

using platform::ads_sdk::AdmobAdError;

BannerAd::BannerAd(AdmobController& admobController)
    : _admobController(admobController),
      _bannerAd(platform::ads_sdk::AdmobBannerView::Create(
          admobController.Keys().BannerId, platform::ads_sdk::AdmobAdSize::Banner,
          platform::ads_sdk::AdmobAdPosition::Bottom)) {
    auto self = _lifetime.Weak(this);
    _onLoadedId = _bannerAd->OnBannerAdLoaded().Subscribe([this, self] { OnBannerLoaded(self); });
    _onLoadFailedId = _bannerAd->OnBannerAdLoadFailed().Subscribe(
        [](const AdmobAdError* error) { OnBannerLoadFailed(error); });
}

BannerAd::~BannerAd() {
    // Waits for a raise on the SDK's thread to finish: nothing calls in after this.
    _bannerAd->OnBannerAdLoaded().Remove(_onLoadedId);
    _bannerAd->OnBannerAdLoadFailed().Remove(_onLoadFailedId);
    _bannerAd->Destroy();
}

void BannerAd::LoadAd() {
    if (!_admobController.Parameters().IsEnabled()) {
        return;
    }
    _bannerAd->LoadAd(_admobController.GetBuildedRequest());
}

void BannerAd::Show() {
    _bannerAd->Show();
}

void BannerAd::Hide() {
    _bannerAd->Hide();
}

void BannerAd::OnBannerLoaded(const engine::core::ObjectRef<BannerAd>& self) {
    // Hidden here, where the SDK raises the event, so it never shows before the mediation
    // chooses it. The mediation's state belongs to the frame thread, so OnLoadedEvent is
    // raised there.
    _bannerAd->Hide();
    _bannerAd->OnBannerAdLoaded().Remove(_onLoadedId);
    platform::ads_sdk::AdmobEventExecutor::ExecuteInUpdate([this, self] {
        if (self) {
            _onLoadedEvent.Raise(*this);
        }
    });
}

void BannerAd::OnBannerLoadFailed(const AdmobAdError* error) {
    std::string text = "bannerAd loadAdError Message is ";
    if (error != nullptr) {
        text += error->GetMessage();
    }
    engine::core::Log::Error(text);
}

}  // namespace ads::admob
