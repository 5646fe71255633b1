#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/shell_mode.h"

namespace platform::shell {

// Opening an address in the system's browser or store app, and the mode shared by every
// service of the shell.
class Shell {
public:
    // Hands the address to the system (xdg-open on the Linux desktop, SDL_OpenURL elsewhere).
    // False, with an error entry, when it could not be handed over. Recorded in every mode.
    // onFailed runs once when the address was not opened: at once when it could not be handed
    // over, or later on another thread when the opener ended with a failure (no browser).
    static bool OpenUrl(std::string_view url, std::function<void()> onFailed = {});
    static std::vector<std::string> OpenedUrls();
    static void ClearOpenedUrls();

    static void SetMode(ShellMode mode);
    // Auto resolved: true when nothing outside the program may be started or shown.
    static bool IsRecordingOnly();
};

}  // namespace platform::shell
