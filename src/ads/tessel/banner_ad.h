#pragma once

#include <string_view>

#include "ads/i_banner.h"
#include "engine/core/object_ref.h"

namespace ads::tessel {

class TesselAdsController;

// The second network's banner at the bottom centre. Its first load hides it and tells the
// mediation; a second load is ignored.
class BannerAd : public IBanner {
public:
    static constexpr std::string_view PlacementId = "Banner_Android";

    explicit BannerAd(TesselAdsController& adsController);

    void LoadAd();
    void Show() override;
    void Hide() override;
    engine::core::Event<IBanner&>& OnLoadedEvent() override { return _onLoadedEvent; }
    bool IsBannerLoaded() const { return _isBannerLoaded; }

private:
    void OnBannerLoaded();

    TesselAdsController& _adsController;
    bool _isBannerLoaded = false;
    engine::core::Event<IBanner&> _onLoadedEvent;
    engine::core::Lifetime _lifetime;
};

}  // namespace ads::tessel
