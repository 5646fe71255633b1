/*
 * Listens for each banner's load and shows whichever arrives first, so load order decides and
 * waterfall order does not. If the second network's banner loads first, it is shown, and the first
 * network's later load only ends its own subscription.
 */
#include "ads/banner_ad_mediation.h"

#include "engine/core/synchronization_context.h"
#include "engine/scene/scene_assert.h"

namespace ads {

BannerAdMediation::~BannerAdMediation() {
    // The handlers capture this, and the banners outlive the mediation.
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
    // Two networks may load at once; their banners meet here, on the frame thread only.
    SCENE_ASSERT(engine::core::SynchronizationContext::FrameThread().IsCurrentThread(),
                 "banners reach the banner mediation on the frame thread");
    // Each banner is heard once: its subscription ends here even when another banner has already
    // been chosen.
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
