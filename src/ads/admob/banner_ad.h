#pragma once

#include <cstdint>
#include <memory>

#include "ads/i_banner.h"
#include "engine/core/object_ref.h"
#include "platform/ads_sdk/admob_ad_error.h"
#include "platform/ads_sdk/admob_banner_view.h"

namespace ads::admob {

class AdmobController;

// The first network's banner: a standard-size view at the bottom of the screen, created even
// when the network is disabled (it then never loads). The first load hides the view and tells
// the mediation through OnLoadedEvent, on the frame thread; later loads (the SDK's refreshes)
// change nothing here.
class BannerAd : public IBanner {
public:
    explicit BannerAd(AdmobController& admobController);
    ~BannerAd() override;
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    void LoadAd();
    void Show() override;
    void Hide() override;
    engine::core::Event<IBanner&>& OnLoadedEvent() override { return _onLoadedEvent; }

    platform::ads_sdk::AdmobBannerView& View() const { return *_bannerAd; }

private:
    // Both come on the SDK's thread.
    void OnBannerLoaded(const engine::core::ObjectRef<BannerAd>& self);
    static void OnBannerLoadFailed(const platform::ads_sdk::AdmobAdError* error);

    AdmobController& _admobController;
    std::shared_ptr<platform::ads_sdk::AdmobBannerView> _bannerAd;
    engine::core::Event<IBanner&> _onLoadedEvent;
    uint64_t _onLoadedId = 0;
    uint64_t _onLoadFailedId = 0;
    engine::core::Lifetime _lifetime;
};

}  // namespace ads::admob
