/*
 * Requests native ads and matches each loaded one with a place that can show it. LoadAd starts a
 * loader and subscribes to it; a loaded ad comes back through AdmobEventExecutor to
 * OnNativeAdLoaded, which queues it and tries a pairing. A click ends its pairing, returns the
 * place to the queue and starts new requests. A failure touches neither queue: it sets a flag, and
 * a later LoadAd drops that loader.
 */
#include "ads/native/native_ad_controller.h"

#include <algorithm>
#include <utility>

#include "ads/admob/admob_controller.h"
#include "ads/native/native_components_container.h"
#include "engine/core/log.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/scene_assert.h"
#include "platform/ads_sdk/admob_event_executor.h"

namespace ads::native {

using platform::ads_sdk::AdmobAdLoader;
using platform::ads_sdk::AdmobEventExecutor;
using platform::ads_sdk::AdmobNativeAd;

NativeAdController::NativeAdController(admob::AdmobController& admobController)
    : _admobController(admobController) {}

NativeAdController::~NativeAdController() {
    // Waits for a raise on the SDK's thread to finish: nothing calls in after this.
    for (const LoaderEntry& entry : _loaders) {
        Unsubscribe(entry);
    }
}

void NativeAdController::Unsubscribe(const LoaderEntry& entry) {
    entry.loader->OnNativeAdLoaded().Remove(entry.onLoadedId);
    entry.loader->OnNativeAdClicked().Remove(entry.onClickedId);
    entry.loader->OnAdFailedToLoad().Remove(entry.onFailedId);
}

namespace {

// The queues take no lock: every step that touches them runs on the frame thread.
void AssertFrameThread() {
    SCENE_ASSERT(engine::core::SynchronizationContext::FrameThread().IsCurrentThread(),
                 "native ad queues are touched only on the frame thread");
}

}  // namespace

void NativeAdController::RegisterNewNative(NativeComponentsContainer& nativeToRegister) {
    AssertFrameThread();
    _freeNativeComponentsContainers.emplace_back(&nativeToRegister);
    // Two requests for one place: one ad can fill it, the other is a reserve. With the network
    // disabled neither starts, and the place just waits.
    LoadAd();
    LoadAd();
    RegisterNativeAdIfLoaded();
}

void NativeAdController::LoadAd(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        LoadAd();
    }
}

void NativeAdController::LoadAd() {
    if (!_admobController.Parameters().IsEnabled()) {
        return;
    }
    std::erase_if(_loaders, [](const LoaderEntry& old) {
        if (*old.isFailed) {
            Unsubscribe(old);
            return true;
        }
        return false;
    });
    LoaderEntry entry;
    entry.loader = AdmobAdLoader::Builder(_admobController.Keys().NativeAdId).ForNativeAd().Build();
    // The loader holds its handlers, so a shared pointer captured in one of them would keep the
    // loader alive for good.
    std::weak_ptr<AdmobAdLoader> weakLoader = entry.loader;
    auto self = _lifetime.Weak(this);
    entry.onLoadedId = entry.loader->OnNativeAdLoaded().Subscribe(
        [this, self, weakLoader](AdmobAdLoader*,
                                 const platform::ads_sdk::AdmobNativeAdEventArgs& args) {
            // Copied now, because args is a reference given for this raise, while the queued step
            // runs later.
            std::shared_ptr<AdmobNativeAd> ad = args.nativeAd;
            AdmobEventExecutor::ExecuteInUpdate([this, self, weakLoader, ad] {
                auto loader = weakLoader.lock();
                if (self && loader) {
                    OnNativeAdLoaded(loader, ad);
                }
            });
        });
    entry.onClickedId =
        entry.loader->OnNativeAdClicked().Subscribe([this, self](AdmobAdLoader* sender) {
            AdmobEventExecutor::ExecuteInUpdate([this, self, sender] {
                if (self) {
                    OnNativeAdClicked(sender);
                }
            });
        });
    // This handler captures the flag and not the controller, so it needs no hop to the frame
    // thread. The flag is shared, so it stays the same one when the entry moves into the vector.
    entry.onFailedId = entry.loader->OnAdFailedToLoad().Subscribe(
        [isFailed = entry.isFailed](AdmobAdLoader*, const platform::ads_sdk::AdmobAdError* error) {
            OnNativeAdFailedToLoad(error);
            *isFailed = true;
        });
    // Requested after the subscriptions, so that a quick answer finds its handlers in place.
    entry.loader->LoadAd(_admobController.GetBuildedRequest());
    _loaders.push_back(std::move(entry));
}

// Makes at most one pair, which is enough: each caller has just added no more than one entry, to
// one of the queues.
void NativeAdController::RegisterNativeAdIfLoaded() {
    // A place destroyed while it waited (a dialogue's) takes no ad.
    while (!_freeNativeComponentsContainers.empty() && !_freeNativeComponentsContainers.front()) {
        _freeNativeComponentsContainers.pop_front();
    }
    if (_freeNativeComponentsContainers.empty() || _freeNativeAdsLinks.empty()) {
        return;
    }
    engine::scene::ObjectRef<NativeComponentsContainer> container =
        _freeNativeComponentsContainers.front();
    _freeNativeComponentsContainers.pop_front();
    LoadedNativeLinks links = std::move(_freeNativeAdsLinks.front());
    _freeNativeAdsLinks.pop_front();
    // A click brings just the loader's address, hence the key. The shared pointer in the value
    // keeps that address from being reused while the pair stands.
    _usedNativeComponentsContainer[links.AdLoader.get()] = {links.AdLoader, container};
    container->RegisterNativeAd(links.NativeAd);
}

void NativeAdController::OnNativeAdLoaded(std::shared_ptr<AdmobAdLoader> loader,
                                          std::shared_ptr<AdmobNativeAd> nativeAd) {
    AssertFrameThread();
    _freeNativeAdsLinks.push_back({std::move(loader), std::move(nativeAd)});
    RegisterNativeAdIfLoaded();
}

// The loader serves as an address to compare and is not dereferenced. Of two clicks queued for one
// ad, the second finds no pair and changes nothing.
void NativeAdController::OnNativeAdClicked(const AdmobAdLoader* loader) {
    AssertFrameThread();
    auto used = _usedNativeComponentsContainer.find(loader);
    if (used == _usedNativeComponentsContainer.end()) {
        return;
    }
    engine::scene::ObjectRef<NativeComponentsContainer> container = used->second.container;
    _usedNativeComponentsContainer.erase(used);
    // The clicked ad is done with: its loader delivers nothing more.
    auto entry = std::find_if(_loaders.begin(), _loaders.end(),
                              [loader](const LoaderEntry& e) { return e.loader.get() == loader; });
    if (entry != _loaders.end()) {
        Unsubscribe(*entry);
        _loaders.erase(entry);
    }
    if (container) {
        // Queued before the count below is taken, so this place is included: with two already
        // waiting, three ads are requested.
        _freeNativeComponentsContainers.push_back(container);
        // The spinner must come back before the pairing below, which may give this place a waiting
        // ad at once.
        container->UnregisterNativeAd();
    }
    LoadAd(static_cast<int32_t>(_freeNativeComponentsContainers.size()));
    RegisterNativeAdIfLoaded();
}

void NativeAdController::OnNativeAdFailedToLoad(const platform::ads_sdk::AdmobAdError* error) {
    engine::core::Log::Error(error != nullptr ? error->GetMessage() : std::string());
}

}  // namespace ads::native
