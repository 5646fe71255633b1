#pragma once

#include <cstdint>
#include <list>

#include "ads/ads_result.h"
#include "ads/i_ads.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"

namespace ads {

// The shape of the interstitial and rewarded-video mediations: a waterfall of one adapter per
// network, asked in order, and a cool-down after every shown ad during which every request
// answers NotReady without loading.
class AdMediationBaseClass {
public:
    AdMediationBaseClass() = default;
    virtual ~AdMediationBaseClass() = default;
    AdMediationBaseClass(const AdMediationBaseClass&) = delete;
    AdMediationBaseClass& operator=(const AdMediationBaseClass&) = delete;

    // An adapter of the waterfall has an ad ready.
    virtual bool IsLoaded() const = 0;
    virtual void ShowAd(AdsResultAction resultAction) = 0;
    // Asks every adapter to load, in waterfall order.
    virtual void LoadAd() = 0;
    // Appends an adapter; it must outlive the mediation.
    virtual void AddToWaterfall(IAds& ads) = 0;

    // One cool-down: not ready from now until the wait on the engine's real-time clock ends.
    // A cool-down that starts while another runs makes the flag false again, and the first
    // wait to end makes it true.
    engine::core::Task<> WaitForCoolDown(int32_t milliseconds);
    bool IsCoolDownEnd() const { return _isCoolDownEnd; }

    // seconds × 1000 with the fraction dropped (2.5 → 2500, 0.0005 → 0); a negative or
    // non-finite value gives 0, a huge one the largest count.
    static int32_t CoolDownMilliseconds(float seconds);

protected:
    // The waterfall step that both mediations share: while cooling down, NotReady; else the
    // first loaded adapter shows and its outcome, once passed on, starts the cool-down; with
    // none loaded, NotReady first and then a load on every adapter.
    void ShowFromWaterfall(const std::list<IAds*>& waterfall, float coolDownSeconds,
                           AdsResultAction resultAction);
    static IAds* FirstLoaded(const std::list<IAds*>& waterfall);
    static void LoadEvery(const std::list<IAds*>& waterfall);

    bool _isCoolDownEnd = true;

private:
    // Last: reports the mediation gone before anything else is destroyed.
    engine::core::Lifetime _lifetime;
};

}  // namespace ads
