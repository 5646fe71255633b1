#include "engine/core/task_extensions.h"

#include <utility>

#include "engine/core/analytics.h"
#include "engine/core/continuation.h"
#include "engine/core/log.h"

namespace engine::core {

void TaskExtensions::Watch(std::shared_ptr<TaskStateBase> state) {
    if (!state) {
        return;
    }
    TaskStateBase* watched = state.get();
    watched->OnCompleted(
        [state = std::move(state)] {
            if (state->IsCompletedSuccessfully()) {
                return;
            }
            auto error = state->Exception();
            Log::Exception(error);
            Analytics::ReportUnhandledException(error);
        },
        Continuation::CurrentContext());
}

}  // namespace engine::core
