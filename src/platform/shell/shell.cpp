/*
 * Hands addresses to the system's opener and records every one it is asked to open, whatever
 * becomes of it. OpenUrl records first, then checks that the address is usable, that the mode
 * permits launching and that an opener is installed, and only then calls HandOver. The mode and
 * the record live in the app's service slots; the mode is atomic and the record has its own mutex,
 * so threads can share both.
 */
#include "platform/shell/shell.h"

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "platform/shell/child_process.h"

namespace platform::shell {

namespace {

std::atomic<ShellMode>& CurrentMode() {
    return engine::core::ServiceSlots::App().Get<std::atomic<ShellMode>>(
        [] { return std::make_unique<std::atomic<ShellMode>>(ShellMode::Auto); });
}

struct UrlRecord {
    std::mutex mutex;
    std::vector<std::string> urls;
};

UrlRecord& Record() {
    return engine::core::ServiceSlots::App().Get<UrlRecord>();
}

// An unset variable counts as an empty name and so as not headless. The environment is read on
// each call, not remembered.
bool IsHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy";
}

#if defined(__linux__) && !defined(__ANDROID__)
// Looked for first, so that a desktop without it gets an error entry that names what is missing.
bool IsUrlOpenerInstalled() {
    // With "/usr/bin::/bin" this tries /usr/bin/xdg-open, skips the empty entry and then tries
    // /bin/xdg-open. The last folder has no colon after it, which leaves the rest empty and ends
    // the loop.
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            const std::string candidate = (std::filesystem::path(folder) / "xdg-open").string();
            if (access(candidate.c_str(), X_OK) == 0) {
                return true;
            }
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// SDL_OpenURL would start xdg-open with everything this process holds (the network's sockets,
// SIGPIPE ignored), and the browser it starts keeps that: start it clean ourselves.
bool HandOver(const std::string& address, const std::function<void()>& onFailed) {
    // The callback holds copies of the address and onFailed because it can run after this call has
    // returned. An opener ended by a signal has no exit status and is logged as -1.
    const int error = ChildProcess::Start("xdg-open", {address}, [address, onFailed](int status) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            engine::core::Log::Error("xdg-open could not open " + address + " (exit status " +
                                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                     ")");
            if (onFailed) {
                onFailed();
            }
        }
    });
    if (error != 0) {
        engine::core::Log::Error("Cannot open " + address + ": " + std::strerror(error));
        // onFailed is not called here: the false makes OpenUrl call it, which keeps it to a single
        // run.
        return false;
    }
    return true;
}
#else
bool IsUrlOpenerInstalled() {
    return true;
}

// SDL reports only whether the hand-over worked, so there is no later failure to pass to onFailed.
bool HandOver(const std::string& address, const std::function<void()>& /*onFailed*/) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::core::Log::Error("Cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}
#endif

}  // namespace

bool Shell::OpenUrl(std::string_view url, std::function<void()> onFailed) {
    const std::string address(url);
    {
        // The lock ends with this block, so onFailed may itself call OpenUrl or OpenedUrls without
        // a deadlock.
        std::lock_guard lock(Record().mutex);
        Record().urls.push_back(address);
    }
    auto fail = [&onFailed] {
        if (onFailed) {
            onFailed();
        }
        return false;
    };
    // The openers take a C string, which would end at the first zero byte and open a shortened
    // address.
    if (address.empty() || address.find('\0') != std::string::npos) {
        engine::core::Log::Error("Cannot open an empty or malformed address");
        return fail();
    }
    // Tested before the search for xdg-open, so a recording run succeeds on a machine without it.
    if (IsRecordingOnly()) {
        engine::core::Log::Info("Address recorded, not opened (headless): " + address);
        return true;
    }
    if (!IsUrlOpenerInstalled()) {
        engine::core::Log::Error("Cannot open " + address +
                                 ": no program to open addresses (xdg-open) is installed");
        return fail();
    }
    return HandOver(address, onFailed) || fail();
}

std::vector<std::string> Shell::OpenedUrls() {
    std::lock_guard lock(Record().mutex);
    return Record().urls;
}

void Shell::ClearOpenedUrls() {
    std::lock_guard lock(Record().mutex);
    Record().urls.clear();
}

void Shell::SetMode(ShellMode mode) {
    CurrentMode() = mode;
}

bool Shell::IsRecordingOnly() {
    // An explicit mode wins over the environment; Auto alone falls through to the video driver's
    // name.
    switch (CurrentMode().load()) {
        case ShellMode::Record:
            return true;
        case ShellMode::Launch:
            return false;
        case ShellMode::Auto:
            break;
    }
    return IsHeadless();
}

}  // namespace platform::shell
