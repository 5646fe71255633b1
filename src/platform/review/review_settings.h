#pragma once

#include <cstdint>

namespace platform::review {

// How the desktop stand-in answers. By default it behaves like a device without a store: the
// request completes, unsuccessfully, on the next frame. Tests switch the outcomes.
struct ReviewSettings {
    bool isRequestSuccessful = false;
    bool isLaunchSuccessful = true;
    // Frames from the call until the operation reports done (at least 1: never within the call).
    int64_t framesToComplete = 1;
};

}  // namespace platform::review
