/*
 * Requests native ads on the frame thread and raises the results on the SDK's event thread. LoadAd
 * passes its request to AdmobMobileAds, and the outcome becomes either an error or a native ad
 * that a posted job delivers. The closures along the way hold the loader by shared pointer.
 */
#include "platform/ads_sdk/admob_ad_loader.h"

#include <stdexcept>
#include <utility>

#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/admob_native_ad.h"
#include "platform/ads_sdk/frame_thread_dispatch.h"

namespace platform::ads_sdk {

std::shared_ptr<AdmobAdLoader> AdmobAdLoader::Builder::Build() const {
    if (!_isNative) {
        throw std::invalid_argument("An ad loader needs at least one ad format (ForNativeAd).");
    }
    // The constructor is private, so std::make_shared cannot call it. A shared_ptr owner is
    // required because LoadAd and NotifyClicked use shared_from_this.
    return std::shared_ptr<AdmobAdLoader>(new AdmobAdLoader(_unitId));
}

void AdmobAdLoader::LoadAd(AdmobAdRequest request) {
    std::shared_ptr<AdmobAdLoader> self = shared_from_this();
    FrameThreadDispatch::Run([self, request = std::move(request)]() mutable {
        // The loader stays alive until its ad or its failure has been delivered.
        AdmobMobileAds::RequestAd(
            AdmobAdFormat::Native, self->_unitId, std::move(request),
            [self](AdmobLoadOutcome outcome) {
                if (outcome.error) {
                    AdmobAdError error = *outcome.error;
                    // The job carries its own copy of the error, so the pointer that handlers
                    // receive is valid only during the call.
                    AdmobEventThread::Instance().Post(
                        [self, error] { self->_onFailedToLoad.Raise(self.get(), &error); });
                    return;
                }
                AdmobNativeAdEventArgs args{AdmobNativeAd::Create(self, std::move(outcome))};
                AdmobEventThread::Instance().Post(
                    [self, args] { self->_onLoaded.Raise(self.get(), args); });
            });
    });
}

void AdmobAdLoader::NotifyClicked() {
    std::shared_ptr<AdmobAdLoader> self = shared_from_this();
    AdmobEventThread::Instance().Post([self] { self->_onClicked.Raise(self.get()); });
}

}  // namespace platform::ads_sdk
