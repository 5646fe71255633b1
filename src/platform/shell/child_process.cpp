/*
 * Prepares the arguments and a clean signal and descriptor setup, spawns the program, then leaves
 * the child to a detached thread that waits for it and passes on its status.
 */
#include "platform/shell/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

extern char** environ;

namespace platform::shell {

int ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                        std::function<void(int waitStatus)> onExit) {
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of texts, so that vector must be complete here and stay
    // unchanged until the spawn returns.
    for (auto& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__)
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // The set is reused: full for the signals to reset, now empty so that the child starts with
    // none blocked.
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    // Without these flags the spawn ignores both sets.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int error =
        ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return error;
    }
    std::thread([child, onExit = std::move(onExit)] {
        int status = 0;
        // A signal may interrupt the wait; without the retry, status 0 would be reported for a
        // child still running.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (onExit) {
            onExit(status);
        }
    }).detach();
    return 0;
}

}  // namespace platform::shell
