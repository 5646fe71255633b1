#include "platform/shell/shell.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"

namespace platform::shell {

namespace {

std::atomic<ShellMode> currentMode{ShellMode::Auto};

struct UrlRecord {
    std::mutex mutex;
    std::vector<std::string> urls;
};

UrlRecord& Record() {
    static UrlRecord record;
    return record;
}

bool IsHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy";
}

}  // namespace

bool Shell::OpenUrl(std::string_view url) {
    const std::string address(url);
    {
        std::lock_guard lock(Record().mutex);
        Record().urls.push_back(address);
    }
    if (address.empty() || address.find('\0') != std::string::npos) {
        engine::core::Log::Error("Cannot open an empty or malformed address");
        return false;
    }
    if (IsRecordingOnly()) {
        engine::core::Log::Info("Address recorded, not opened (headless): " + address);
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::core::Log::Error("Cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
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
    currentMode = mode;
}

bool Shell::IsRecordingOnly() {
    switch (currentMode.load()) {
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
