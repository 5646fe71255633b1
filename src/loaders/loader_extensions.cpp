/*
 * Coroutines that let a view share a loader with other views. LoadOrJoinThenRead goes through
 * LoadOrJoin when the file is missing, and both ask `isStillWanted` again after a wait, since the
 * view may have gone meanwhile. The loader is held by reference across the waits, so it must
 * outlive them.
 */
#include "loaders/loader_extensions.h"

#include <utility>

#include "engine/core/delay.h"
#include "engine/core/event_subscription.h"
#include "engine/core/task_completion_source.h"

namespace loaders {

using engine::core::Task;
using engine::core::TaskCompletionSource;

Task<LoadStatus> LoaderExtensions::LoadOrJoin(ILoader& loader,
                                              std::function<bool()> isStillWanted) {
    if (loader.IsLoading()) {
        TaskCompletionSource<LoadStatus> ended;
        engine::core::EventSubscription subscription = loader.OnLoadEnd.SubscribeScoped(
            [ended](LoadStatus status) mutable { ended.TrySetResult(status); });
        auto running = ended.Task();
        LoadStatus status = co_await running;
        // Ended here, before a load of this view's own can raise the event again.
        subscription.Reset();
        if (loader.IsLoaded() || !isStillWanted()) {
            co_return status;
        }
        // Not inside the ending load's OnLoadEnd: its other listeners hear that end first.
        auto later = engine::core::NextFrame();
        co_await later;
        if (!isStillWanted()) {
            co_return LoadStatus::Cancel;
        }
    }
    auto load = loader.Load();
    LoadStatus status = co_await load;
    co_return status;
}

Task<> LoaderExtensions::LoadOrJoinThenRead(ILoader& loader, std::function<bool()> isStillWanted,
                                            std::function<void()> showLoading,
                                            std::function<Task<>()> read) {
    // A file already there is read at once, without asking `isStillWanted`.
    if (!loader.IsLoaded()) {
        if (showLoading) {
            showLoading();
        }
        auto load = LoadOrJoin(loader, isStillWanted);
        // The status is not looked at: IsLoaded() below decides whether there is something to
        // read.
        co_await load;
        if (!isStillWanted()) {
            co_return;
        }
    }
    if (loader.IsLoaded()) {
        auto reading = read();
        co_await reading;
    }
}

}  // namespace loaders
