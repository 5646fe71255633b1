#include "engine/core/synchronization_context.h"

namespace engine::core {

SynchronizationContext& SynchronizationContext::FrameThread() {
    static SynchronizationContext context;
    return context;
}

void SynchronizationContext::BindToCurrentThread() {
    std::lock_guard lock(_mutex);
    _owner = std::this_thread::get_id();
}

bool SynchronizationContext::IsCurrentThread() const {
    std::lock_guard lock(_mutex);
    return _owner == std::this_thread::get_id();
}

void SynchronizationContext::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
}

size_t SynchronizationContext::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    for (auto& work : batch) {
        work();
    }
    return batch.size();
}

size_t SynchronizationContext::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void SynchronizationContext::Clear() {
    std::lock_guard lock(_mutex);
    _queue.clear();
}

}  // namespace engine::core
