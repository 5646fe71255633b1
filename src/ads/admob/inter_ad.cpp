/*
 * Shows full-screen ads through one SDK object that lasts as long as the adapter and is loaded
 * again after each result. ShowAd keeps the caller's action and blocks the app. The SDK's close or
 * show-failure event, or a not-ready answer, then passes through ReportResult to
 * OnResultOnFrameThread, which unblocks, calls the action and requests the next ad.
 */
#include "ads/admob/inter_ad.h"

#include <string>
#include <utility>

#include "ads/admob/admob_controller.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "platform/ads_sdk/admob_event_executor.h"

namespace ads::admob {

using platform::ads_sdk::AdmobAdError;

InterAd::InterAd(AdmobController& admobController)
    : _admobController(admobController),
      _interstitialAd(
          platform::ads_sdk::AdmobInterstitialAd::Create(admobController.Keys().InterstitialAdId)) {
    // The handlers carry a weak reference because the work they queue may run after the adapter is
    // gone.
    auto self = _lifetime.Weak(this);
    _onClosedId = _interstitialAd->OnAdClosed().Subscribe(
        [this, self] { ReportResult(AdsResult::Watched, self); });
    _onFailedToShowId = _interstitialAd->OnAdFailedToShow().Subscribe(
        [this, self](const AdmobAdError*) { ReportResult(AdsResult::Error, self); });
    _onFailedToLoadId =
        _interstitialAd->OnAdFailedToLoad().Subscribe([](const AdmobAdError* error) {
            std::string text = "interstitialAd FailedToLoadError Message is ";
            if (error != nullptr) {
                text += error->GetMessage();
            }
            engine::core::Log::Error(text);
        });
}

// The handlers also hold a raw this, so they must leave the SDK object before the members they use
// are destroyed.
InterAd::~InterAd() {
    _interstitialAd->OnAdClosed().Remove(_onClosedId);
    _interstitialAd->OnAdFailedToShow().Remove(_onFailedToShowId);
    _interstitialAd->OnAdFailedToLoad().Remove(_onFailedToLoadId);
}

void InterAd::ShowAd(AdsResultAction resultAction) {
    _resultAction = std::move(resultAction);
    BlockScreen();
    if (_interstitialAd->IsLoaded()) {
        _interstitialAd->Show();
    } else {
        // Takes the same queued path as a real show, because OnResultOnFrameThread lifts the block
        // set above.
        ReportResult(AdsResult::NotReady, _lifetime.Weak(this));
    }
}

bool InterAd::IsLoaded() const {
    return _interstitialAd->IsLoaded();
}

void InterAd::LoadAd() {
    if (!_admobController.Parameters().IsEnabled()) {
        return;
    }
    _interstitialAd->LoadAd(_admobController.GetBuildedRequest());
}

void InterAd::BlockScreen() {
    engine::core::Clock::Instance().SetTimeScale(0);
    if (auto* blocking = _blockingImage.Get()) {
        blocking->SetIsBlocksRaycasts(true);
    }
}

void InterAd::UnblockScreen() {
    engine::core::Clock::Instance().SetTimeScale(1);
    if (auto* blocking = _blockingImage.Get()) {
        blocking->SetIsBlocksRaycasts(false);
    }
}

void InterAd::ReportResult(AdsResult result, const engine::core::ObjectRef<InterAd>& self) {
    platform::ads_sdk::AdmobEventExecutor::ExecuteInUpdate([this, self, result] {
        if (self) {
            OnResultOnFrameThread(result);
        }
    });
}

void InterAd::OnResultOnFrameThread(AdsResult result) {
    // Comes before the action: if the action calls ShowAd again, a later unblock would undo the
    // new block.
    UnblockScreen();
    // Taken out first: the action may ask for the next ad, which stores a new one.
    AdsResultAction action = std::move(_resultAction);
    // A moved-from std::function has an unspecified value; with null, a second result for the same
    // show calls nothing.
    _resultAction = nullptr;
    if (action) {
        action(result);
    }
    LoadAd();
}

}  // namespace ads::admob
