/*
 * Runs one show request over an ordered list of ad adapters and keeps a pause between shown ads.
 * The request checks the cool-down flag, then goes to the first loaded adapter, whose result
 * callback starts the wait that raises the flag again. Callback and wait can both outlast the
 * mediation, so each checks a weak handle before touching members.
 */
#include "ads/ad_mediation_base_class.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/delay.h"

namespace ads {

int32_t AdMediationBaseClass::CoolDownMilliseconds(float seconds) {
    float milliseconds = seconds * 1000.0f;
    if (!std::isfinite(milliseconds) || milliseconds <= 0) {
        return 0;
    }
    // As a float the int32 maximum rounds up to 2147483648, which the cast could not hold, so
    // equality is caught too; the next float below, 2147483520, fits.
    if (milliseconds >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(milliseconds);
}

engine::core::Task<> AdMediationBaseClass::WaitForCoolDown(int32_t milliseconds) {
    auto self = _lifetime.Weak(this);
    _isCoolDownEnd = false;
    auto wait = engine::core::Delay(std::chrono::milliseconds(milliseconds));
    co_await wait;
    if (self) {
        _isCoolDownEnd = true;
    }
}

void AdMediationBaseClass::ShowFromWaterfall(const std::list<IAds*>& waterfall,
                                             float coolDownSeconds, AdsResultAction resultAction) {
    if (!_isCoolDownEnd) {
        if (resultAction) {
            resultAction(AdsResult::NotReady);
        }
        return;
    }
    if (IAds* loaded = FirstLoaded(waterfall)) {
        auto self = _lifetime.Weak(this);
        loaded->ShowAd([this, self, coolDownSeconds,
                        resultAction = std::move(resultAction)](AdsResult result) {
            // The caller hears the result first and may destroy the mediation while handling it,
            // so self is tested only afterwards.
            if (resultAction) {
                resultAction(result);
            }
            // A video closed early earned nothing: the user may try again at once.
            if (self && result != AdsResult::ClosedEarly) {
                // Not awaited: the mediation only needs the flag the wait sets.
                WaitForCoolDown(CoolDownMilliseconds(coolDownSeconds));
            }
        });
        return;
    }
    if (resultAction) {
        resultAction(AdsResult::NotReady);
    }
    LoadEvery(waterfall);
}

IAds* AdMediationBaseClass::FirstLoaded(const std::list<IAds*>& waterfall) {
    for (IAds* ads : waterfall) {
        if (ads->IsLoaded()) {
            return ads;
        }
    }
    return nullptr;
}

void AdMediationBaseClass::LoadEvery(const std::list<IAds*>& waterfall) {
    for (IAds* ads : waterfall) {
        ads->LoadAd();
    }
}

}  // namespace ads
