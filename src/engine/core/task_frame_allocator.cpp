/*
 * Forwards to the global heap and keeps one process-wide count of frames not yet freed.
 */
#include "engine/core/task_frame_allocator.h"

#include <atomic>
#include <new>

namespace engine::core {

namespace {
std::atomic<int64_t> liveFrames{0};
}

void* TaskFrameAllocator::operator new(std::size_t size) {
    void* frame = ::operator new(size);
    // Counted after the allocation: if that throws, no frame exists and the count stays right.
    liveFrames.fetch_add(1, std::memory_order_relaxed);
    return frame;
}

void TaskFrameAllocator::operator delete(void* frame, std::size_t size) noexcept {
    liveFrames.fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(frame, size);
}

int64_t TaskFrameAllocator::LiveCount() {
    return liveFrames.load(std::memory_order_relaxed);
}

}  // namespace engine::core
