/*
 * Ties the two ad networks to one mediation per ad format and registers itself as the app-wide
 * instance. Awake must run first, as it builds the objects that the consent, loading and show
 * calls dereference; StartLoadingAds then connects the adapters and starts the networks. Show
 * requests go to the mediations, while native places go straight to the first network's
 * controller.
 */
#include "ads/ads_controller.h"

#include <utility>

#include "ads/admob/admob_controller.h"
#include "ads/admob/banner_ad.h"
#include "ads/admob/inter_ad.h"
#include "ads/admob/video_ad.h"
#include "ads/native/native_ad_controller.h"
#include "ads/tessel/banner_ad.h"
#include "ads/tessel/inter_ad.h"
#include "ads/tessel/tessel_ads_controller.h"
#include "ads/tessel/video_ad.h"
#include "engine/core/service_slots.h"

namespace ads {

namespace {

// Returns a reference to the stored pointer, so callers can both read and replace it; it starts as
// null.
AdsController*& InstanceSlot() {
    return engine::core::ServiceSlots::App().Get<AdsController*>(
        [] { return std::make_unique<AdsController*>(nullptr); });
}

}  // namespace

AdsController* AdsController::Instance() {
    return InstanceSlot();
}

AdsController::AdsController(GeneralAdSettings settings, engine::ui::CanvasGroup* blocking)
    : adSettings(std::move(settings)), blockingImage(blocking) {}

AdsController::~AdsController() {
    // Another instance may have taken the slot in its own Awake, and that registration must stay.
    if (InstanceSlot() == this) {
        InstanceSlot() = nullptr;
    }
}

void AdsController::Awake() {
    InstanceSlot() = this;
    _bannerAd = std::make_unique<BannerAdMediation>();
    _interAd = std::make_unique<InterAdMediation>(adSettings);
    _videoAd = std::make_unique<VideoAdMediation>(adSettings);
    _admobController = std::make_unique<admob::AdmobController>(adSettings.AdmobSettingParameters(),
                                                                adSettings.IsTestAds());
    _tesselAdsController = std::make_unique<tessel::TesselAdsController>(
        adSettings.TesselAdsSettingParameters(), adSettings.IsTestAds());
}

void AdsController::OnDestroy() {
    if (InstanceSlot() == this) {
        InstanceSlot() = nullptr;
    }
}

bool AdsController::NeedShowConsentPage() const {
    return _admobController->NeedShowConsentPage() || _tesselAdsController->NeedShowConsentPage();
}

void AdsController::StartLoadingAds() {
    if (_isAdsStarted) {
        return;
    }
    // Set before the work, so a call arriving from within it returns at once.
    _isAdsStarted = true;
    // Each network joins the mediations before it starts: the first network's banner raises
    // OnLoadedEvent for its first load only, so a mediation that subscribed later could miss it.
    AddAdmobToWaterfall();
    _admobController->Initialize();
    AddTesselAdsToWaterfall();
    _tesselAdsController->StartLoadingAds();
}

void AdsController::AddAdmobToWaterfall() {
    // Passes on the group held at this moment; with null, the interstitial still stops time but
    // blocks no touches.
    _admobController->InterAd().SetBlockingImage(blockingImage.Get());
    _bannerAd->AddToWaterfall(_admobController->BannerAd());
    _interAd->AddToWaterfall(_admobController->InterAd());
    _videoAd->AddToWaterfall(_admobController->VideoAd());
}

void AdsController::AddTesselAdsToWaterfall() {
    _bannerAd->AddToWaterfall(_tesselAdsController->BannerAd());
    _interAd->AddToWaterfall(_tesselAdsController->InterAd());
    _videoAd->AddToWaterfall(_tesselAdsController->VideoAd());
}

bool AdsController::IsInterAdLoaded() const {
    return _interAd->IsLoaded();
}

void AdsController::ShowInterAd(AdsResultAction resultAction) {
    _interAd->ShowAd(std::move(resultAction));
}

void AdsController::ShowVideoAd(AdsResultAction resultAction) {
    _videoAd->ShowAd(std::move(resultAction));
}

void AdsController::RegisterNewNative(native::NativeComponentsContainer& nativeToRegister) {
    _admobController->NativeAdController().RegisterNewNative(nativeToRegister);
}

}  // namespace ads
