/*
 * Simulates an ad network on top of the house ads: it starts, loads and shows placements, and
 * answers through listeners after configurable delays. A start has to finish before Load is
 * accepted; a finished load puts its content into the shared state, and Show takes it out again
 * and opens the full-screen view. Listeners are held weakly, so one that has gone simply hears
 * nothing. Delayed work carries the epoch it was queued in, and Reset raises that number so that
 * older work is dropped.
 */
#include "platform/ads_sdk/tessel_advertisement.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/service_slots.h"
#include "engine/core/synchronization_context.h"
#include "platform/ads_sdk/frame_thread_dispatch.h"
#include "platform/ads_sdk/full_screen_ad_view.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/ads_sdk/sdk_language.h"

namespace platform::ads_sdk {

namespace {

// Initialize leads from NotStarted to Starting and FinishStart on to Ready or Failed; an empty
// game ID goes straight to Failed. Reset is the one way back to NotStarted.
enum class StartState { NotStarted, Starting, Ready, Failed };

struct SdkState {
    // Guards settings, metaData and loadRequests; outside Reset the other fields are used without
    // it. It is not recursive, so code holding it must not call CurrentSettings, MetaDataValue or
    // another method that locks.
    std::mutex mutex;
    TesselSdkSettings settings;
    StartState start = StartState::NotStarted;
    bool isTestMode = false;
    int initializeCount = 0;
    std::vector<TesselMetaData> metaData;
    std::vector<std::string> loadRequests;
    // Placements loaded and not yet shown, with the ad each will show.
    std::map<std::string, FullScreenAdContent> loaded;
    engine::scene::ObjectRef<FullScreenAdView> showing;
    TesselBanner banner;
    engine::core::Random random;
    // Counts served ads across all placement kinds; Serve reduces it modulo the library's size, so
    // it may grow past the end.
    size_t nextCreative = 0;
    // Identifies the period between two resets. Work queued under another value is out of date.
    uint64_t epoch = 1;
};

SdkState& State() {
    return engine::core::ServiceSlots::App().Get<SdkState>();
}

// Returns a copy, so the caller can read several fields without the lock and a Configure in
// between cannot mix old and new values.
TesselSdkSettings CurrentSettings() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

// The result points into the settings passed in, so they must outlive it. Serve and Show keep a
// local copy for that reason; Load can pass a temporary because it reads the latency within the
// same expression.
const AdFormatSettings& FormatSettings(const TesselSdkSettings& settings,
                                       TesselPlacement::Kind kind) {
    switch (kind) {
        case TesselPlacement::Kind::Banner:
            return settings.banner;
        case TesselPlacement::Kind::Interstitial:
            return settings.interstitial;
        case TesselPlacement::Kind::Rewarded:
            return settings.rewarded;
    }
    return settings.interstitial;
}

// Calls the listener in the next drain of the frame queue, if it still exists.
template <class Listener, class Call>
void CallLater(const std::weak_ptr<Listener>& listener, Call call) {
    // Taken when the call is queued, not when it runs: a call posted in epoch 1 is dropped if
    // Reset has made it 2 by then.
    uint64_t epoch = State().epoch;
    engine::core::SynchronizationContext::FrameThread().Post([listener, call, epoch] {
        if (State().epoch != epoch) {
            return;
        }
        if (auto alive = listener.lock()) {
            call(*alive);
        }
    });
}

bool IsPersonalized() {
    // Without a consent choice the network treats the user as consenting.
    return TesselAdvertisement::MetaDataValue("gdpr", "consent") != "false";
}

// Runs when the start latency is over and reads the settings only then, so a Configure during the
// wait still decides the outcome. The new state is set before the listener is called, which lets
// the listener call Load from inside its callback.
void FinishStart(std::weak_ptr<ITesselInitializationListener> listener) {
    auto& state = State();
    TesselSdkSettings settings = CurrentSettings();
    if (settings.isInitializationFailing) {
        state.start = StartState::Failed;
        std::string message = settings.initializationErrorMessage;
        if (auto alive = listener.lock()) {
            alive->OnInitializationFailed(TesselInitializationError::InternalError, message);
        }
        return;
    }
    state.start = StartState::Ready;
    if (auto alive = listener.lock()) {
        alive->OnInitializationComplete();
    }
}

// Decides the outcome at the end of the latency, again with the settings of that moment. A
// configured failure is reported as InternalError, an empty library or a missed fill rate as
// NoFill.
void CompleteLoad(const std::string& placementId, TesselPlacement::Kind kind,
                  const std::weak_ptr<ITesselLoadListener>& listener) {
    TesselServedAd served = TesselAdvertisement::Serve(kind);
    auto alive = listener.lock();
    if (!served.isFilled) {
        if (alive) {
            alive->OnTesselAdsFailedToLoad(
                placementId,
                served.isFailure ? TesselLoadError::InternalError : TesselLoadError::NoFill,
                served.message);
        }
        return;
    }
    // Stored before the listener hears of it, so that it can call Show at once, and stored even if
    // the listener is gone, since the placement is ready all the same.
    State().loaded[placementId] = served.content;
    if (alive) {
        alive->OnTesselAdsAdLoaded(placementId);
    }
}

void OpenShow(const std::string& placementId, TesselPlacement::Kind kind,
              FullScreenAdContent content, const std::weak_ptr<ITesselShowListener>& listener) {
    auto& state = State();
    // Serve leaves this flag alone; the placement's kind sets it here, before the view reads the
    // content.
    content.isRewarded = kind == TesselPlacement::Kind::Rewarded;
    FullScreenAdView& view = FullScreenAdView::Open(
        content.isRewarded ? "Tessel Rewarded" : "Tessel Interstitial", content);
    state.showing = &view;
    // The handlers copy the ID and the weak listener because they run long after this function has
    // returned.
    view.onClicked = [placementId, listener] {
        CallLater(listener, [placementId](ITesselShowListener& alive) {
            alive.OnTesselAdsShowClick(placementId);
        });
    };
    bool isRewarded = content.isRewarded;
    view.onClosed = [placementId, listener, isRewarded](bool isRewardEarned) {
        // Cleared before the completion is queued, so a listener that shows its next ad from
        // OnTesselAdsShowComplete is not refused with AlreadyShowing.
        State().showing.Reset();
        // An interstitial has nothing to skip; a video closed before its end was skipped.
        auto completion = !isRewarded || isRewardEarned ? TesselShowCompletionState::Completed
                                                        : TesselShowCompletionState::Skipped;
        CallLater(listener, [placementId, completion](ITesselShowListener& alive) {
            alive.OnTesselAdsShowComplete(placementId, completion);
        });
    };
    // Posted as soon as the view is open, so it enters the queue ahead of a later click or close.
    CallLater(listener, [placementId](ITesselShowListener& alive) {
        alive.OnTesselAdsShowStart(placementId);
    });
}

}  // namespace

void TesselAdvertisement::Initialize(std::string gameId, bool isTestMode,
                                     std::weak_ptr<ITesselInitializationListener> listener) {
    auto& state = State();
    ++state.initializeCount;
    // Just the first call starts anything. Later ones are counted, but their listener gets no
    // answer, and a failed start is not tried again until Reset.
    if (state.start != StartState::NotStarted) {
        return;
    }
    state.isTestMode = isTestMode;
    if (gameId.empty()) {
        state.start = StartState::Failed;
        // Posted instead of called directly, so the caller never hears the result while still
        // inside Initialize.
        CallLater(listener, [](ITesselInitializationListener& alive) {
            alive.OnInitializationFailed(TesselInitializationError::InvalidArgument,
                                         "The game ID is empty.");
        });
        return;
    }
    state.start = StartState::Starting;
    RunAfter(CurrentSettings().initializationLatencySeconds, [listener] { FinishStart(listener); });
}

bool TesselAdvertisement::IsInitialized() {
    return State().start == StartState::Ready;
}

void TesselAdvertisement::Load(std::string placementId,
                               std::weak_ptr<ITesselLoadListener> listener) {
    // Noted before the checks, so refused requests appear in LoadRequests too.
    NoteLoadRequest(placementId);
    // Captures by reference because it is used only before Load returns; the lambda inside copies
    // its values, as it runs later.
    auto fail = [&](TesselLoadError error, std::string message) {
        CallLater(listener, [placementId, error, message](ITesselLoadListener& alive) {
            alive.OnTesselAdsFailedToLoad(placementId, error, message);
        });
    };
    if (!IsInitialized()) {
        fail(TesselLoadError::InitializeFailed, "The ads SDK is not initialised.");
        return;
    }
    std::optional<TesselPlacement::Kind> kind = KindOf(placementId);
    // Banner placements are refused here just like unknown IDs: this path prepares full-screen
    // content.
    if (!kind || *kind == TesselPlacement::Kind::Banner) {
        fail(TesselLoadError::InvalidArgument,
             "No interstitial or rewarded placement named '" + placementId + "'.");
        return;
    }
    // A new load gives up the previous ad at once. Until it completes, Show answers NotReady, and
    // if it fails nothing is left to show.
    State().loaded.erase(placementId);
    double latency = FormatSettings(CurrentSettings(), *kind).loadLatencySeconds;
    RunAfter(latency,
             [placementId, kind = *kind, listener] { CompleteLoad(placementId, kind, listener); });
}

void TesselAdvertisement::Show(std::string placementId,
                               std::weak_ptr<ITesselShowListener> listener) {
    auto& state = State();
    auto fail = [&](TesselShowError error, std::string message) {
        CallLater(listener, [placementId, error, message](ITesselShowListener& alive) {
            alive.OnTesselAdsShowFailure(placementId, error, message);
        });
    };
    if (!IsInitialized()) {
        fail(TesselShowError::NotInitialized, "The ads SDK is not initialised.");
        return;
    }
    if (state.showing) {
        fail(TesselShowError::AlreadyShowing, "Another ad is showing.");
        return;
    }
    std::optional<TesselPlacement::Kind> kind = KindOf(placementId);
    auto found = state.loaded.find(placementId);
    if (!kind || found == state.loaded.end()) {
        fail(TesselShowError::NotReady, "Placement '" + placementId + "' is not ready.");
        return;
    }
    // The ad is used up before the failure setting is checked, so a failed show also needs a new
    // Load.
    FullScreenAdContent content = std::move(found->second);
    state.loaded.erase(found);
    TesselSdkSettings settings = CurrentSettings();
    const AdFormatSettings& formatSettings = FormatSettings(settings, *kind);
    if (formatSettings.isShowFailing) {
        fail(TesselShowError::VideoPlayerError, formatSettings.showErrorMessage);
        return;
    }
    OpenShow(placementId, *kind, std::move(content), listener);
}

void TesselAdvertisement::SetMetaData(const TesselMetaData& metaData) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Entries are appended and older ones kept; MetaDataValue settles which one counts.
    state.metaData.push_back(metaData);
}

TesselBanner& TesselAdvertisement::Banner() {
    return State().banner;
}

void TesselAdvertisement::Configure(TesselSdkSettings settings) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
}

TesselSdkSettings TesselAdvertisement::Settings() {
    return CurrentSettings();
}

void TesselAdvertisement::Reset() {
    auto& state = State();
    // Done before locking: the mutex is not recursive, so anything in the banner's reset that
    // asked for the settings would otherwise block.
    state.banner.Reset();
    std::lock_guard lock(state.mutex);
    state.settings = TesselSdkSettings();
    state.start = StartState::NotStarted;
    state.isTestMode = false;
    state.initializeCount = 0;
    state.metaData.clear();
    state.loadRequests.clear();
    state.loaded.clear();
    state.showing.Reset();
    state.nextCreative = 0;
    // Raised, not set back to 1, or work queued before the reset could match again and run. The
    // random generator is not reseeded and carries on its sequence.
    ++state.epoch;
}

std::vector<TesselMetaData> TesselAdvertisement::ReceivedMetaData() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.metaData;
}

// Searches from the newest entry back, so the last value set wins: consent "true" followed by
// "false" gives "false". Entries of the category that lack the key are passed over, and an empty
// string means that none had it.
std::string TesselAdvertisement::MetaDataValue(const std::string& category,
                                               const std::string& key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (auto entry = state.metaData.rbegin(); entry != state.metaData.rend(); ++entry) {
        if (entry->Category() == category && entry->Values().count(key) != 0) {
            return entry->Get(key);
        }
    }
    return {};
}

std::vector<std::string> TesselAdvertisement::LoadRequests() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.loadRequests;
}

int TesselAdvertisement::InitializeCount() {
    return State().initializeCount;
}

bool TesselAdvertisement::IsTestMode() {
    return State().isTestMode;
}

std::optional<TesselPlacement::Kind> TesselAdvertisement::KindOf(const std::string& placementId) {
    // Binding to the member keeps the whole returned copy alive for the loop. If an ID is listed
    // twice, the first entry decides.
    for (const TesselPlacement& placement : CurrentSettings().placements) {
        if (placement.id == placementId) {
            return placement.kind;
        }
    }
    return std::nullopt;
}

// Picks an ad and fills in its content, or says why there is none: isFailure marks a configured
// error, and without it an unfilled result means no fill. The failure setting is checked first, so
// such a request uses up neither a random draw nor a creative.
TesselServedAd TesselAdvertisement::Serve(TesselPlacement::Kind kind) {
    auto& state = State();
    TesselSdkSettings settings = CurrentSettings();
    const AdFormatSettings& formatSettings = FormatSettings(settings, kind);
    TesselServedAd served;
    if (formatSettings.isLoadFailing) {
        served.isFailure = true;
        served.message = formatSettings.loadErrorMessage;
        return served;
    }
    HouseAdLibrary& library = HouseAdLibrary::Instance();
    // With a fill rate of 0.25, a draw of 0.1 is filled and one of 0.25 or 0.6 is not. The count
    // is tested first, which also keeps the modulo below from dividing by zero.
    if (library.Count() == 0 || state.random.NextFloat() >= formatSettings.fillRate) {
        served.message = "No fill for this placement.";
        return served;
    }
    served.isFilled = true;
    // Creatives take turns: with three of them, filled requests get 0, 1, 2, 0 and so on. Unfilled
    // requests do not move the turn.
    served.creative = library.At(state.nextCreative++ % library.Count());
    std::string language = SdkLanguage::Resolve(settings.languageCode);
    served.languageCode = language;
    FullScreenAdContent& content = served.content;
    content.headline = HouseAdCreative::TextIn(served.creative.headline, language);
    content.body = HouseAdCreative::TextIn(served.creative.body, language);
    content.advertiser = HouseAdCreative::TextIn(served.creative.advertiser, language);
    content.callToAction = HouseAdCreative::TextIn(served.creative.callToAction, language);
    content.icon = served.creative.icon;
    content.image = served.creative.image;
    content.closeIcon = library.CloseIcon();
    content.accent = served.creative.accent;
    content.isTestAd = state.isTestMode;
    // Fixed when the ad is served: consent that changes afterwards affects the next load, not an
    // ad already waiting.
    content.isPersonalized = IsPersonalized();
    content.rewardSeconds = settings.rewardedVideoSeconds;
    content.closeDelaySeconds = settings.interstitialCloseDelaySeconds;
    return served;
}

void TesselAdvertisement::NoteLoadRequest(const std::string& placementId) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.loadRequests.push_back(placementId);
}

// Runs the action on the frame thread once the delay has passed, unless Reset came in between. It
// uses unscaled time, so slowing or pausing the game's time does not hold it up. At time 12.5 a
// delay of 1.5 is due at 14; a negative delay counts as zero.
void TesselAdvertisement::RunAfter(double seconds, std::function<void()> action) {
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
