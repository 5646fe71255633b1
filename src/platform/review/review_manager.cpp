/*
 * Answers review-flow calls from one state kept in the app's service slots: settings, a token
 * counter and two call counts behind one mutex. A request or launch fixes its outcome at the
 * moment of the call, and the returned operation holds it back until its due frame. A successful
 * request hands out a numbered token, and a launch is accepted only for a number already handed
 * out, so the request has to come first.
 */
#include "platform/review/review_manager.h"

#include <algorithm>
#include <mutex>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"

namespace platform::review {

namespace {

struct ReviewState {
    std::mutex mutex;
    ReviewSettings settings;
    uint64_t lastToken = 0;
    int requested = 0;
    int launched = 0;
};

ReviewState& State() {
    return engine::core::ServiceSlots::App().Get<ReviewState>();
}

// A setting of 0 or less still waits one frame: a call at frame 100 is due at 101.
int64_t DueFrame(const ReviewSettings& settings) {
    return engine::core::Clock::Instance().FrameCount() +
           std::max<int64_t>(1, settings.framesToComplete);
}

}  // namespace

void ReviewManager::Configure(ReviewSettings settings) {
    std::lock_guard lock(State().mutex);
    State().settings = settings;
}

ReviewSettings ReviewManager::Settings() {
    std::lock_guard lock(State().mutex);
    return State().settings;
}

std::shared_ptr<ReviewRequestOperation> ReviewManager::RequestReviewFlow() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    ++state.requested;
    if (!state.settings.isRequestSuccessful) {
        return std::make_shared<ReviewRequestOperation>(DueFrame(state.settings), std::nullopt,
                                                        ReviewErrorCode::PlayStoreNotFound);
    }
    // The counter is raised before it is copied, so the first token is 1 and 0 can stand for no
    // token.
    return std::make_shared<ReviewRequestOperation>(
        DueFrame(state.settings), ReviewInfo{++state.lastToken}, ReviewErrorCode::NoError);
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // After three successful requests the tokens 1 to 3 pass, while 0 and 4 are refused.
    if (info.token == 0 || info.token > state.lastToken) {
        return std::make_shared<ReviewOperation>(DueFrame(state.settings), false,
                                                 ReviewErrorCode::InvalidRequest);
    }
    if (!state.settings.isLaunchSuccessful) {
        return std::make_shared<ReviewOperation>(DueFrame(state.settings), false,
                                                 ReviewErrorCode::PlayStoreNotFound);
    }
    ++state.launched;
    engine::core::Log::Info("In-app review flow launched (desktop stand-in: no dialog)");
    return std::make_shared<ReviewOperation>(DueFrame(state.settings), true,
                                             ReviewErrorCode::NoError);
}

int ReviewManager::RequestedFlowCount() {
    std::lock_guard lock(State().mutex);
    return State().requested;
}

int ReviewManager::LaunchedFlowCount() {
    std::lock_guard lock(State().mutex);
    return State().launched;
}

// The token counter and the settings stay, so tokens handed out earlier still launch.
void ReviewManager::ResetCounts() {
    std::lock_guard lock(State().mutex);
    State().requested = 0;
    State().launched = 0;
}

}  // namespace platform::review
