/*
 * Copies and pastes text through SDL when a real video driver runs, and otherwise through a
 * mutex-guarded string shared by the process. The choice is made again on every call, so text kept
 * in one is not carried to the other when video starts or stops.
 */
#include "engine/ui/clipboard.h"

#include <SDL.h>

#include <mutex>

namespace engine::ui {

namespace {

struct LocalClipboard {
    std::mutex mutex;
    std::string text;
};

LocalClipboard& Local() {
    static LocalClipboard clipboard;
    return clipboard;
}

bool HasSystemClipboard() {
    // The offscreen and dummy drivers keep no clipboard worth the name.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && std::string(driver) != "offscreen" &&
           std::string(driver) != "dummy";
}

}  // namespace

std::string Clipboard::Get() {
    if (HasSystemClipboard()) {
        // SDL hands over an allocated string, so it is copied before SDL_free; a null becomes
        // empty text.
        char* text = SDL_GetClipboardText();
        std::string copy = text != nullptr ? text : "";
        SDL_free(text);
        return copy;
    }
    LocalClipboard& local = Local();
    std::lock_guard lock(local.mutex);
    return local.text;
}

void Clipboard::Set(const std::string& text) {
    if (HasSystemClipboard()) {
        SDL_SetClipboardText(text.c_str());
        return;
    }
    LocalClipboard& local = Local();
    std::lock_guard lock(local.mutex);
    local.text = text;
}

}  // namespace engine::ui
