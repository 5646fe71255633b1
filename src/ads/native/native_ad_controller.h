#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "ads/native/loaded_native_links.h"
#include "engine/core/object_ref.h"
#include "engine/scene/object_ref.h"
#include "platform/ads_sdk/admob_ad_error.h"

namespace ads::admob {
class AdmobController;
}

namespace ads::native {

class NativeComponentsContainer;

// Pairs native ad places with the first network's native ads: places waiting for an ad and
// loaded ads waiting for a place are two queues, and after every step at most one of them holds
// entries. Ads are asked for ahead: four at start, two per newly registered place, one per
// waiting place after a click. The SDK's loaded and clicked events reach the queues only on the
// frame thread, through its executor; failures are logged where they arrive.
class NativeAdController {
public:
    explicit NativeAdController(admob::AdmobController& admobController);
    ~NativeAdController();
    NativeAdController(const NativeAdController&) = delete;
    NativeAdController& operator=(const NativeAdController&) = delete;

    void RegisterNewNative(NativeComponentsContainer& nativeToRegister);
    // Asks for count native ads (nothing when the network is disabled).
    void LoadAd(int32_t count);

    size_t WaitingContainerCount() const { return _freeNativeComponentsContainers.size(); }
    size_t WaitingAdCount() const { return _freeNativeAdsLinks.size(); }
    size_t ShownAdCount() const { return _usedNativeComponentsContainer.size(); }

private:
    struct UsedNative {
        std::shared_ptr<platform::ads_sdk::AdmobAdLoader> loader;
        engine::scene::ObjectRef<NativeComponentsContainer> container;
    };
    struct LoaderEntry {
        std::shared_ptr<platform::ads_sdk::AdmobAdLoader> loader;
        uint64_t onLoadedId = 0;
        uint64_t onClickedId = 0;
        uint64_t onFailedId = 0;
        // Set where the SDK raises the failure; the entry is dropped on the frame thread.
        std::shared_ptr<std::atomic<bool>> isFailed = std::make_shared<std::atomic<bool>>(false);
    };

    void LoadAd();
    void RegisterNativeAdIfLoaded();
    // Frame thread.
    void OnNativeAdLoaded(std::shared_ptr<platform::ads_sdk::AdmobAdLoader> loader,
                          std::shared_ptr<platform::ads_sdk::AdmobNativeAd> nativeAd);
    void OnNativeAdClicked(const platform::ads_sdk::AdmobAdLoader* loader);
    // Where the SDK raises it.
    static void OnNativeAdFailedToLoad(const platform::ads_sdk::AdmobAdError* error);
    static void Unsubscribe(const LoaderEntry& entry);

    admob::AdmobController& _admobController;
    std::deque<engine::scene::ObjectRef<NativeComponentsContainer>> _freeNativeComponentsContainers;
    std::deque<LoadedNativeLinks> _freeNativeAdsLinks;
    std::map<const platform::ads_sdk::AdmobAdLoader*, UsedNative> _usedNativeComponentsContainer;
    std::vector<LoaderEntry> _loaders;
    engine::core::Lifetime _lifetime;
};

}  // namespace ads::native
