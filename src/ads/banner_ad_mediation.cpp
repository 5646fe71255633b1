#include "ads/banner_ad_mediation.h"

namespace ads {

BannerAdMediation::~BannerAdMediation() {
    for (Entry& entry : _bannerAds) {
        entry.banner->OnLoadedEvent().Remove(entry.onLoaded);
    }
}

void BannerAdMediation::AddToWaterfall(IBanner& banner) {
    Entry& entry = _bannerAds.emplace_back(Entry{&banner, {}});
    entry.onLoaded = banner.OnLoadedEvent().Subscribe(
        [this](IBanner& loaded) { InitializeFirstLoadedBanner(loaded); });
}

void BannerAdMediation::InitializeFirstLoadedBanner(IBanner& banner) {
    for (Entry& entry : _bannerAds) {
        if (entry.banner == &banner) {
            banner.OnLoadedEvent().Remove(entry.onLoaded);
            entry.onLoaded = {};
        }
    }
    if (_firstLoadedBanner != nullptr) {
        return;
    }
    _firstLoadedBanner = &banner;
    banner.Show();
}

}  // namespace ads
