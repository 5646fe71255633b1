#pragma once

#include <memory>
#include <string>

#include "platform/ads_sdk/admob_ad_error.h"
#include "platform/ads_sdk/admob_ad_request.h"
#include "platform/ads_sdk/admob_native_ad_event_args.h"
#include "platform/ads_sdk/sdk_event.h"

namespace platform::ads_sdk {

// Loads native ads of the first network for one unit identifier. Each LoadAd delivers one ad
// (or one failure); every event names the loader as its sender and comes on the SDK's thread.
// A tap on a scene object registered with one of its ads raises clicked.
class AdmobAdLoader : public std::enable_shared_from_this<AdmobAdLoader> {
public:
    class Builder {
    public:
        explicit Builder(std::string unitId) : _unitId(std::move(unitId)) {}
        Builder& ForNativeAd() {
            _isNative = true;
            return *this;
        }
        // Throws std::invalid_argument when no ad format was asked for.
        std::shared_ptr<AdmobAdLoader> Build() const;

    private:
        std::string _unitId;
        bool _isNative = false;
    };

    AdmobAdLoader(const AdmobAdLoader&) = delete;
    AdmobAdLoader& operator=(const AdmobAdLoader&) = delete;

    void LoadAd(AdmobAdRequest request);
    const std::string& UnitId() const { return _unitId; }

    SdkEvent<AdmobAdLoader*, const AdmobNativeAdEventArgs&>& OnNativeAdLoaded() {
        return _onLoaded;
    }
    SdkEvent<AdmobAdLoader*>& OnNativeAdClicked() { return _onClicked; }
    // The error may be null.
    SdkEvent<AdmobAdLoader*, const AdmobAdError*>& OnAdFailedToLoad() { return _onFailedToLoad; }

    // The SDK's own: one of this loader's ads was tapped (any thread).
    void NotifyClicked();

private:
    explicit AdmobAdLoader(std::string unitId) : _unitId(std::move(unitId)) {}

    std::string _unitId;
    SdkEvent<AdmobAdLoader*, const AdmobNativeAdEventArgs&> _onLoaded;
    SdkEvent<AdmobAdLoader*> _onClicked;
    SdkEvent<AdmobAdLoader*, const AdmobAdError*> _onFailedToLoad;
};

}  // namespace platform::ads_sdk
