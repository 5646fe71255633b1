#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::shell {

// Starts a program of the desktop (found on PATH) through posix_spawn: no shell, so every
// argument arrives exactly as given. The child starts clean: none of our descriptors (the
// network's sockets, the settings database, downloads being written) and default signals (we
// ignore SIGPIPE for the network), since it may start a long-lived program such as a browser
// or the game. Start does not wait for it; a thread of its own reaps it (no zombie).
class ChildProcess {
public:
    // 0 once started, else the error number of the failed start; then onExit never runs.
    // onExit runs on the reaping thread with the child's wait status.
    static int Start(const std::string& program, const std::vector<std::string>& arguments,
                     std::function<void(int waitStatus)> onExit);
};

}  // namespace platform::shell
