#pragma once

#include <string_view>

#include "ads/ads_mediator.h"
#include "engine/core/event.h"

namespace ads {

// The base of the two network controllers: which network it is, and the user's choice about
// personalised ads on it.
class BaseAdController {
public:
    explicit BaseAdController(AdsMediator mediator) : _adsMediator(mediator) {}
    virtual ~BaseAdController() = default;
    BaseAdController(const BaseAdController&) = delete;
    BaseAdController& operator=(const BaseAdController&) = delete;

    // Which network this is (the property AdsMediator).
    AdsMediator Mediator() const { return _adsMediator; }

    bool IsPersonalizeAds() const { return _isPersonalizeAds; }
    // Stores the choice and raises OnPersonalizeAdsChange with it; each network also stores it
    // in the stored settings and tells its SDK.
    virtual void SetIsPersonalizeAds(bool isPersonalizeAds);
    engine::core::Event<bool>& OnPersonalizeAdsChange() { return _onPersonalizeAdsChange; }

    // The network is enabled and has no stored choice yet.
    virtual bool NeedShowConsentPage() const = 0;

protected:
    // Writes the choice under the key. A store that cannot be written (a full or read-only
    // disk) is logged and reported: the choice still holds for this run, and the consent page's
    // accept goes on to the other network and the start of the ads.
    static void StoreChoice(std::string_view key, std::string_view value);

    bool _isPersonalizeAds = true;

private:
    AdsMediator _adsMediator;
    engine::core::Event<bool> _onPersonalizeAdsChange;
};

}  // namespace ads
