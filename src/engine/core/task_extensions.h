#pragma once

#include <memory>

#include "engine/core/task.h"
#include "engine/core/task_state_base.h"

namespace engine::core {

struct TaskExtensions {
    // For tasks that nobody awaits. Returns at once; once the task has finished: success does
    // nothing; any failure (a cancellation counts) writes one exception entry to the engine log
    // and then one unhandled-exception report to Analytics. Exactly once per call, on the thread
    // that called it (the frame thread: inside the call when the task has already failed, in the
    // frame queue when it fails on another thread). Nothing propagates.
    template <class T>
    static void DontIgnoreException(Task<T> task) {
        Watch(task.State());
    }

private:
    static void Watch(std::shared_ptr<TaskStateBase> state);
};

}  // namespace engine::core
