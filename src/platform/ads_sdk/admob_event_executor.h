#pragma once

#include <functional>

namespace platform::ads_sdk {

// The first network's main-thread executor: the SDK raises its events on its own thread, and
// this hands the app's reaction to the frame thread, where it runs in the next frame's drain.
class AdmobEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace platform::ads_sdk
