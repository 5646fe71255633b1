/*
 * Runs work at once when the caller is already on the frame thread, so it is done before Run
 * returns; from another thread Run returns without waiting for it.
 */
#include "platform/ads_sdk/frame_thread_dispatch.h"

#include <utility>

#include "engine/core/synchronization_context.h"

namespace platform::ads_sdk {

void FrameThreadDispatch::Run(std::function<void()> work) {
    auto& frameThread = engine::core::SynchronizationContext::FrameThread();
    if (frameThread.IsCurrentThread()) {
        work();
    } else {
        frameThread.Post(std::move(work));
    }
}

bool FrameThreadDispatch::IsFrameThread() {
    return engine::core::SynchronizationContext::FrameThread().IsCurrentThread();
}

}  // namespace platform::ads_sdk
