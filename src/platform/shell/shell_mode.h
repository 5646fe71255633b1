#pragma once

namespace platform::shell {

// Whether the shell's services reach outside the program. Headless runs (tests, automation
// without a display) record what they would have shown or started instead.
enum class ShellMode {
    // Record when SDL_VIDEODRIVER is "offscreen" or "dummy", launch otherwise.
    Auto,
    Record,
    Launch,
};

}  // namespace platform::shell
