#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::core {

// Allocates the frames of Task coroutines and counts the live ones, so tests can check that every
// frame is freed exactly once (awaited, dropped, finished late or never finished).
class TaskFrameAllocator {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    static int64_t LiveCount();
};

}  // namespace engine::core
