/*
 * Runs rewarded videos, subscribing afresh to a new SDK object at each load. A reward, an early
 * close or a not-ready answer goes through ReportResult to the frame thread, where
 * OnResultOnFrameThread calls the stored action and, except after an early close, loads the next
 * video. The reward and close handlers share _isRewardEarned, so that one show does not report
 * both.
 */
#include "ads/admob/video_ad.h"

#include <string>
#include <utility>

#include "ads/admob/admob_controller.h"
#include "engine/core/log.h"
#include "platform/ads_sdk/admob_event_executor.h"

namespace ads::admob {

using platform::ads_sdk::AdmobAdError;

VideoAd::VideoAd(AdmobController& admobController) : _admobController(admobController) {}

VideoAd::~VideoAd() {
    Unsubscribe();
}

// The ids belong to the current _rewardedAd, so this must run before that pointer is replaced;
// before the first load there is nothing to remove.
void VideoAd::Unsubscribe() {
    if (_rewardedAd) {
        _rewardedAd->OnUserEarnedReward().Remove(_onRewardId);
        _rewardedAd->OnAdFailedToLoad().Remove(_onFailedToLoadId);
        _rewardedAd->OnAdClosed().Remove(_onClosedId);
    }
}

void VideoAd::LoadAd() {
    if (!_admobController.Parameters().IsEnabled()) {
        return;
    }
    Unsubscribe();
    _rewardedAd = platform::ads_sdk::AdmobRewardedAd::Create(_admobController.Keys().RewardedAdId);
    auto self = _lifetime.Weak(this);
    _onRewardId = _rewardedAd->OnUserEarnedReward().Subscribe(
        [this, self](const platform::ads_sdk::AdmobReward&) {
            // Set at once, not in the queued work, so that a close event right after it finds it:
            // reward then close reports Watched alone, close without reward reports ClosedEarly.
            _isRewardEarned = true;
            ReportResult(AdsResult::Watched, self);
        });
    _onClosedId = _rewardedAd->OnAdClosed().Subscribe([this, self] {
        if (!_isRewardEarned) {
            ReportResult(AdsResult::ClosedEarly, self);
        }
    });
    _onFailedToLoadId = _rewardedAd->OnAdFailedToLoad().Subscribe([](const AdmobAdError* error) {
        std::string text = "rewardedAd loadAdError Message is ";
        if (error != nullptr) {
            text += error->GetMessage();
        }
        engine::core::Log::Error(text);
    });
    _rewardedAd->LoadAd(_admobController.GetBuildedRequest());
}

bool VideoAd::IsLoaded() const {
    return _rewardedAd && _rewardedAd->IsLoaded();
}

void VideoAd::ShowAd(AdsResultAction resultAction) {
    _resultAction = std::move(resultAction);
    _isRewardEarned = false;
    if (IsLoaded()) {
        _rewardedAd->Show();
    } else {
        ReportResult(AdsResult::NotReady, _lifetime.Weak(this));
    }
}

void VideoAd::ReportResult(AdsResult result, const engine::core::ObjectRef<VideoAd>& self) {
    platform::ads_sdk::AdmobEventExecutor::ExecuteInUpdate([this, self, result] {
        if (self) {
            OnResultOnFrameThread(result);
        }
    });
}

void VideoAd::OnResultOnFrameThread(AdsResult result) {
    AdsResultAction action = std::move(_resultAction);
    _resultAction = nullptr;
    if (action) {
        action(result);
    }
    // Watched and NotReady lead to a new SDK object; after ClosedEarly the old one stays, and
    // IsLoaded decides whether it can be shown again.
    if (result != AdsResult::ClosedEarly) {
        LoadAd();
    }
}

}  // namespace ads::admob
