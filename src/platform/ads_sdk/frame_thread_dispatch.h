#pragma once

#include <functional>

namespace platform::ads_sdk {

// The stand-ins draw with the engine's scene, which belongs to the frame thread, while their
// public calls may come from any thread (the first network's own thread, say).
class FrameThreadDispatch {
public:
    // Runs the work now on the frame thread, else posts it to the frame thread's next drain.
    static void Run(std::function<void()> work);
    static bool IsFrameThread();
};

}  // namespace platform::ads_sdk
