/*
 * Loads and shows interstitial and rewarded ads, holding one loaded ad at a time. Public calls hop
 * to the frame thread with weak pointers; StartLoad stores an outcome and ShowOnFrameThread uses
 * it up, so each show needs a fresh load. Events go out through RaiseLater and RaiseErrorLater,
 * which post them to the event thread in order and keep the object alive until they have been
 * raised.
 */
#include "platform/ads_sdk/admob_full_screen_ad.h"

#include <utility>

#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/frame_thread_dispatch.h"
#include "platform/ads_sdk/house_ad_library.h"

namespace platform::ads_sdk {

AdmobFullScreenAd::AdmobFullScreenAd(std::string unitId, AdmobAdFormat format)
    : _unitId(std::move(unitId)), _format(format) {}

void AdmobFullScreenAd::LoadAd(AdmobAdRequest request) {
    std::weak_ptr<AdmobFullScreenAd> weak = weak_from_this();
    FrameThreadDispatch::Run([weak, request = std::move(request)]() mutable {
        if (auto self = weak.lock()) {
            self->StartLoad(std::move(request));
        }
    });
}

void AdmobFullScreenAd::StartLoad(AdmobAdRequest request) {
    // A second call during a running load is dropped without raising an event.
    if (_isLoading) {
        return;
    }
    _isLoading = true;
    std::weak_ptr<AdmobFullScreenAd> weak = weak_from_this();
    AdmobMobileAds::RequestAd(_format, _unitId, std::move(request),
                              [weak](AdmobLoadOutcome outcome) {
                                  // When the app has let go of the object during the load, the
                                  // outcome is discarded and nothing is raised.
                                  auto self = weak.lock();
                                  if (!self) {
                                      return;
                                  }
                                  self->_isLoading = false;
                                  if (outcome.error) {
                                      self->RaiseErrorLater(self->_onFailedToLoad, *outcome.error);
                                      return;
                                  }
                                  // Replaces an earlier ad that was not shown. A failed load
                                  // returns above and leaves such an ad ready to show.
                                  self->_ad = std::move(outcome);
                                  self->_isLoaded = true;
                                  self->RaiseLater(self->_onLoaded);
                              });
}

void AdmobFullScreenAd::Show() {
    std::weak_ptr<AdmobFullScreenAd> weak = weak_from_this();
    FrameThreadDispatch::Run([weak] {
        if (auto self = weak.lock()) {
            self->ShowOnFrameThread();
        }
    });
}

void AdmobFullScreenAd::ShowOnFrameThread() {
    // Readiness is tested before showing: a repeated Show while an ad is on screen normally gives
    // AdNotReady, as that ad was used up. AdAlreadyUsed needs another ad to have loaded meanwhile,
    // and that one stays stored because it has not been moved out yet.
    if (!_isLoaded || !_ad) {
        RaiseErrorLater(_onFailedToShow,
                        AdmobAdError(AdmobAdError::AdNotReady, "The ad is not ready to be shown."));
        return;
    }
    if (IsShowing()) {
        RaiseErrorLater(_onFailedToShow,
                        AdmobAdError(AdmobAdError::AdAlreadyUsed, "An ad is already showing."));
        return;
    }
    // The ad is taken out before the failure setting is looked at, so a show that fails by that
    // setting also uses it up. The next Show then reports AdNotReady unless another load has
    // succeeded.
    AdmobLoadOutcome ad = std::move(*_ad);
    _ad.reset();
    _isLoaded = false;
    AdmobSdkSettings settings = AdmobMobileAds::Settings();
    // Refers into the local settings copy, which must outlive it. Any format other than Rewarded
    // uses the interstitial settings.
    const AdFormatSettings& formatSettings =
        _format == AdmobAdFormat::Rewarded ? settings.rewarded : settings.interstitial;
    if (formatSettings.isShowFailing) {
        RaiseErrorLater(_onFailedToShow,
                        AdmobAdError(AdmobAdError::InternalError, formatSettings.showErrorMessage));
        return;
    }
    FullScreenAdView& view = FullScreenAdView::Open(
        _format == AdmobAdFormat::Rewarded ? "Admob Rewarded" : "Admob Interstitial",
        ContentFor(ad));
    _view = &view;
    std::shared_ptr<AdmobFullScreenAd> self = shared_from_this();
    // The view holds the ad while it is on screen, even when the app has let go of it.
    view.onClosed = [self](bool) {
        // Cleared before the closed event is posted, so a handler that calls Show again is not
        // refused because of the view that has just closed.
        self->_view.Reset();
        self->RaiseLater(self->_onClosed);
    };
    OnViewOpened(view);
    RaiseLater(_onOpening);
}

FullScreenAdContent AdmobFullScreenAd::ContentFor(const AdmobLoadOutcome& ad) const {
    const HouseAdCreative& creative = ad.creative;
    FullScreenAdContent content;
    // The texts follow the language code stored with the loaded ad, not one read at the time of
    // showing.
    content.headline = HouseAdCreative::TextIn(creative.headline, ad.languageCode);
    content.body = HouseAdCreative::TextIn(creative.body, ad.languageCode);
    content.advertiser = HouseAdCreative::TextIn(creative.advertiser, ad.languageCode);
    content.callToAction = HouseAdCreative::TextIn(creative.callToAction, ad.languageCode);
    content.icon = creative.icon;
    content.image = creative.image;
    content.closeIcon = HouseAdLibrary::Instance().CloseIcon();
    content.accent = creative.accent;
    content.isTestAd = ad.isTestAd;
    content.isPersonalized = ad.isPersonalized;
    AdmobSdkSettings settings = AdmobMobileAds::Settings();
    // Both durations are filled in whatever the format is.
    content.rewardSeconds = settings.rewardedVideoSeconds;
    content.closeDelaySeconds = settings.interstitialCloseDelaySeconds;
    return content;
}

// The job keeps only a reference to the event, so it must be a member of this object; the captured
// self keeps it valid until the job has run.
void AdmobFullScreenAd::RaiseLater(SdkEvent<>& event) {
    std::shared_ptr<AdmobFullScreenAd> self = shared_from_this();
    AdmobEventThread::Instance().Post([self, &event] { event.Raise(); });
}

// The error is copied into the job and handlers get a pointer to that copy, so one that needs it
// after returning must copy it.
void AdmobFullScreenAd::RaiseErrorLater(SdkEvent<const AdmobAdError*>& event, AdmobAdError error) {
    std::shared_ptr<AdmobFullScreenAd> self = shared_from_this();
    AdmobEventThread::Instance().Post([self, &event, error] { event.Raise(&error); });
}

}  // namespace platform::ads_sdk
