/*
 * Posts the given action to the frame thread's synchronization context without waiting for it to
 * run.
 */
#include "platform/ads_sdk/admob_event_executor.h"

#include <utility>

#include "engine/core/synchronization_context.h"

namespace platform::ads_sdk {

void AdmobEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    engine::core::SynchronizationContext::FrameThread().Post(std::move(action));
}

}  // namespace platform::ads_sdk
