#pragma once

#include <list>

#include "ads/i_banner.h"
#include "engine/core/event_handle.h"

namespace ads {

// The banners of both networks: the first one to load is shown, for the rest of the run; the
// others stay hidden.
class BannerAdMediation {
public:
    BannerAdMediation() = default;
    ~BannerAdMediation();
    BannerAdMediation(const BannerAdMediation&) = delete;
    BannerAdMediation& operator=(const BannerAdMediation&) = delete;

    // Appends the banner and listens for its load; it must outlive the mediation.
    void AddToWaterfall(IBanner& banner);
    // The banner on screen, or null before any has loaded.
    IBanner* FirstLoadedBanner() const { return _firstLoadedBanner; }
    size_t Count() const { return _bannerAds.size(); }

private:
    struct Entry {
        IBanner* banner;
        engine::core::EventHandle onLoaded;
    };

    void InitializeFirstLoadedBanner(IBanner& banner);

    std::list<Entry> _bannerAds;
    IBanner* _firstLoadedBanner = nullptr;
};

}  // namespace ads
