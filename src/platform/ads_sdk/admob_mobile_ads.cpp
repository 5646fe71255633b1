/*
 * Imitates an ad SDK's start and its ad loads with timers on the frame thread. Initialize or the
 * first ad request begins the start; loads asked for before it ends are held, then released by
 * FinishStart whether it succeeded or not. Each load waits out its latency, after which
 * DecideOutcome picks an error or a house ad and the caller's callback gets it on the frame
 * thread, while start callbacks go to the event thread. All of this shares one SdkState, which
 * Reset puts back to not started.
 */
#include "platform/ads_sdk/admob_mobile_ads.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/service_slots.h"
#include "engine/core/synchronization_context.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/frame_thread_dispatch.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/ads_sdk/sdk_language.h"

namespace platform::ads_sdk {

namespace {

// Ready and Failed both last until Reset; a failed start is not tried again.
enum class StartState { NotStarted, Starting, Ready, Failed };

using InitCallback = std::function<void(const AdmobInitializationStatus&)>;

// Everything but the lists that tests read is touched on the frame thread only; the lock
// covers the settings and the request log, which any thread may read.
struct SdkState {
    std::mutex mutex;
    AdmobSdkSettings settings;
    std::vector<AdmobRequestRecord> requests;
    std::atomic<StartState> start = StartState::NotStarted;
    std::vector<std::function<void()>> waitingForStart;
    std::vector<InitCallback> initCallbacks;
    engine::core::Random random;
    size_t nextCreative = 0;
    // Bumped by Reset: timers of an earlier SDK do nothing.
    std::atomic<uint64_t> epoch = 1;
};

SdkState& State() {
    return engine::core::ServiceSlots::App().Get<SdkState>();
}

// Returns a copy, so callers work without the lock and Configure can replace the settings
// meanwhile.
AdmobSdkSettings CurrentSettings() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

// The result points into the settings passed in, so it must not outlive them.
const AdFormatSettings& FormatSettings(const AdmobSdkSettings& settings, AdmobAdFormat format) {
    switch (format) {
        case AdmobAdFormat::Banner:
            return settings.banner;
        case AdmobAdFormat::Interstitial:
            return settings.interstitial;
        case AdmobAdFormat::Rewarded:
            return settings.rewarded;
        case AdmobAdFormat::Native:
            return settings.native;
    }
    return settings.banner;
}

std::string StatusText(bool isReady) {
    return isReady ? "Ready" : "Internal error: the SDK could not start.";
}

void FinishStart() {
    auto& state = State();
    AdmobSdkSettings settings = CurrentSettings();
    // The settings are read when the start ends, not when it begins, so a Configure call made in
    // between still decides the result.
    state.start = settings.isInitializationFailing ? StartState::Failed : StartState::Ready;
    AdmobInitializationStatus status;
    status.isReady = state.start == StartState::Ready;
    status.description = StatusText(status.isReady);
    // The list is emptied before its loads run, so the loop never walks a list that is being added
    // to. The state is already final here, and a new request made from now on is scheduled
    // directly. Held loads begin their own latency only now: with 0.3 seconds, their outcomes are
    // due 0.3 seconds after the start ended.
    std::vector<std::function<void()>> waiting = std::move(state.waitingForStart);
    state.waitingForStart.clear();
    for (auto& load : waiting) {
        load();
    }
    std::vector<InitCallback> callbacks = std::move(state.initCallbacks);
    state.initCallbacks.clear();
    for (auto& callback : callbacks) {
        AdmobEventThread::Instance().Post([callback, status] { callback(status); });
    }
}

// Handles the three cases of a start request. A finished start answers at once with its stored
// result, a running one only adds the callback to the list, and otherwise the timer is set.
// FinishStart so runs once however many callers ask. The callback may be empty.
void StartOnFrameThread(InitCallback onComplete) {
    auto& state = State();
    StartState start = state.start;
    if (start == StartState::Ready || start == StartState::Failed) {
        if (onComplete) {
            AdmobInitializationStatus status;
            status.isReady = start == StartState::Ready;
            status.description = StatusText(status.isReady);
            AdmobEventThread::Instance().Post([onComplete, status] { onComplete(status); });
        }
        return;
    }
    if (onComplete) {
        state.initCallbacks.push_back(std::move(onComplete));
    }
    if (state.start == StartState::Starting) {
        return;
    }
    state.start = StartState::Starting;
    AdmobMobileAds::RunAfter(CurrentSettings().initializationLatencySeconds, FinishStart);
}

// The checks run from the widest cause to the narrowest, and the first that applies gives the
// error: failed start, empty unit identifier, forced load failure, no fill. It runs after the
// latency, so the settings of that moment count.
AdmobLoadOutcome DecideOutcome(AdmobAdFormat format, const std::string& unitId,
                               const AdmobAdRequest& request) {
    auto& state = State();
    AdmobSdkSettings settings = CurrentSettings();
    const AdFormatSettings& formatSettings = FormatSettings(settings, format);
    AdmobLoadOutcome outcome;
    if (state.start == StartState::Failed) {
        outcome.error.emplace(AdmobAdError::InternalError,
                              "Internal error: the Mobile Ads SDK did not start.");
        return outcome;
    }
    if (unitId.empty()) {
        outcome.error.emplace(AdmobAdError::InvalidRequest,
                              "Invalid request: the ad unit ID is empty.");
        return outcome;
    }
    if (formatSettings.isLoadFailing) {
        outcome.error.emplace(AdmobAdError::NetworkError, formatSettings.loadErrorMessage);
        return outcome;
    }
    HouseAdLibrary& library = HouseAdLibrary::Instance();
    // The count is tested first, which also keeps the modulo below from dividing by zero. A draw
    // below fillRate gets an ad: at 0.25, a draw of 0.2 fills and one of 0.25 does not.
    if (library.Count() == 0 || state.random.NextFloat() >= formatSettings.fillRate) {
        outcome.error.emplace(AdmobAdError::NoFill, "No fill: no ad to show for this request.");
        return outcome;
    }
    // Takes the creatives in turn across all formats: with three, the indexes go 0, 1, 2, 0. A
    // failed load returns earlier and does not use up a turn.
    outcome.creative = library.At(state.nextCreative++ % library.Count());
    outcome.languageCode = SdkLanguage::Resolve(settings.languageCode);
    outcome.isTestAd = settings.isTestDevice || AdmobMobileAds::IsTestAdUnit(unitId);
    outcome.isPersonalized = !request.IsNonPersonalized();
    return outcome;
}

void ScheduleLoad(AdmobAdFormat format, std::string unitId, AdmobAdRequest request,
                  std::function<void(AdmobLoadOutcome)> onOutcome) {
    // The temporary copy of the settings lives until the end of this statement, so only the number
    // is kept.
    double latency = FormatSettings(CurrentSettings(), format).loadLatencySeconds;
    AdmobMobileAds::RunAfter(
        latency,
        [format, unitId = std::move(unitId), request = std::move(request),
         onOutcome = std::move(onOutcome)] { onOutcome(DecideOutcome(format, unitId, request)); });
}

}  // namespace

void AdmobMobileAds::Initialize(std::function<void(const AdmobInitializationStatus&)> onComplete) {
    FrameThreadDispatch::Run([onComplete = std::move(onComplete)]() mutable {
        StartOnFrameThread(std::move(onComplete));
    });
}

// False during the start and after a failed one too; only the start callback tells these apart.
bool AdmobMobileAds::IsInitialized() {
    return State().start == StartState::Ready;
}

void AdmobMobileAds::Configure(AdmobSdkSettings settings) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
}

AdmobSdkSettings AdmobMobileAds::Settings() {
    return CurrentSettings();
}

void AdmobMobileAds::Reset() {
    // Waits before taking the lock: a handler still running on the event thread may need the same
    // mutex, for example through Settings, and would otherwise block while this call waits for it.
    // Must not be called from the event thread, which would wait for itself.
    AdmobEventThread::Instance().WaitIdle();
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings = AdmobSdkSettings();
    state.requests.clear();
    state.start = StartState::NotStarted;
    state.waitingForStart.clear();
    state.initCallbacks.clear();
    state.nextCreative = 0;
    // Timers already set keep the old number, so a load scheduled at epoch 1 finds 2 when it fires
    // and never calls back.
    ++state.epoch;
}

std::vector<AdmobRequestRecord> AdmobMobileAds::Requests() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.requests;
}

size_t AdmobMobileAds::RequestCount(AdmobAdFormat format) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    size_t count = 0;
    for (const auto& record : state.requests) {
        count += record.format == format ? 1 : 0;
    }
    return count;
}

bool AdmobMobileAds::IsTestAdUnit(std::string_view unitId) {
    return unitId == TestBannerId || unitId == TestInterstitialId || unitId == TestRewardedId ||
           unitId == TestNativeId;
}

// Logs the request first, so the log also holds requests that later fail or are dropped by Reset.
// Call it on the frame thread, since it touches the start state and the waiting list without the
// lock.
void AdmobMobileAds::RequestAd(AdmobAdFormat format, std::string unitId, AdmobAdRequest request,
                               std::function<void(AdmobLoadOutcome)> onOutcome) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.requests.push_back({format, unitId, request});
    }
    StartState start = state.start;
    if (start == StartState::Ready || start == StartState::Failed) {
        ScheduleLoad(format, std::move(unitId), std::move(request), std::move(onOutcome));
        return;
    }
    state.waitingForStart.push_back([format, unitId = std::move(unitId),
                                     request = std::move(request),
                                     onOutcome = std::move(onOutcome)]() mutable {
        ScheduleLoad(format, std::move(unitId), std::move(request), std::move(onOutcome));
    });
    // Starts the SDK for an app that never called Initialize; does nothing more if a start is
    // already under way.
    StartOnFrameThread(nullptr);
}

// Negative delays count as zero. The action still goes through the frame thread's timers, even
// with no delay.
void AdmobMobileAds::RunAfter(double seconds, std::function<void()> action) {
    uint64_t epoch = State().epoch;
    double due = engine::core::Clock::Instance().UnscaledTime() + (seconds > 0 ? seconds : 0);
    engine::core::SynchronizationContext::FrameThread().Timers().AddAt(
        due, [epoch, action = std::move(action)] {
            if (State().epoch == epoch) {
                action();
            }
        });
}

}  // namespace platform::ads_sdk
