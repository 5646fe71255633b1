#pragma once

#include <cstdint>

namespace engine::core {

// Names one subscription of one Event. Zero is "no subscription" (what Subscribe gives for an
// empty handler); removing it does nothing.
struct EventHandle {
    uint64_t id = 0;

    bool IsValid() const { return id != 0; }
    friend bool operator==(EventHandle, EventHandle) = default;
};

}  // namespace engine::core
