/*
 * Reports a task's failure through one callback hung on its shared state.
 */
#include "engine/core/task_extensions.h"

#include <utility>

#include "engine/core/continuation.h"
#include "engine/core/unhandled_exception.h"

namespace engine::core {

void TaskExtensions::Watch(std::shared_ptr<TaskStateBase> state) {
    if (!state) {
        return;
    }
    // The capture below empties `state`, so the call goes through this pointer; the callback then
    // keeps the state alive.
    TaskStateBase* watched = state.get();
    watched->OnCompleted(
        [state = std::move(state)] {
            if (state->IsCompletedSuccessfully()) {
                return;
            }
            ReportUnhandledException(state->Exception());
        },
        Continuation::CurrentContext());
}

}  // namespace engine::core
