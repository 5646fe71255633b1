/*
 * Hands an address to the system shell and, when the shell calls back, copies it to the clipboard
 * and shows it in a message box. The callback may arrive on another thread, so it moves to the
 * frame thread before touching either. The box's text comes from a replaceable function kept
 * behind a mutex.
 */
#include "widgets/address_opener.h"

#include <mutex>
#include <utility>

#include "engine/core/synchronization_context.h"
#include "engine/render/renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/ui/clipboard.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_message_box.h"

namespace widgets {

namespace {

std::mutex& MessageMutex() {
    static std::mutex mutex;
    return mutex;
}

AddressOpener::Message& CurrentMessage() {
    static AddressOpener::Message message;
    return message;
}

// On the frame thread: the clipboard and the window belong to it.
void TellAndCopy(const std::string& address) {
    engine::ui::Clipboard::Set(address);
    auto* window =
        dynamic_cast<engine::render::WindowRenderer*>(engine::render::Renderer::Active());
    platform::shell::SystemMessageBox(window != nullptr ? window->Window() : nullptr)
        .Show(AddressOpener::FailureMessage(address));
}

}  // namespace

void AddressOpener::Open(const std::string& address) {
    // The address is captured by value, since the callback may run after Open has returned and the
    // caller's string is gone.
    platform::shell::Shell::OpenUrl(address, [address] {
        auto& frameThread = engine::core::SynchronizationContext::FrameThread();
        if (frameThread.IsCurrentThread()) {
            TellAndCopy(address);
        } else {
            frameThread.Post([address] { TellAndCopy(address); });
        }
    });
}

void AddressOpener::SetFailureMessage(Message message) {
    std::lock_guard lock(MessageMutex());
    CurrentMessage() = std::move(message);
}

std::string AddressOpener::FailureMessage(const std::string& address) {
    // Copied under the lock but called after its release, so a message function that itself calls
    // SetFailureMessage cannot deadlock on the non-recursive mutex.
    Message message;
    {
        std::lock_guard lock(MessageMutex());
        message = CurrentMessage();
    }
    if (message) {
        return message(address);
    }
    return "This link cannot be opened here. Its address has been copied to the clipboard:\n" +
           address;
}

}  // namespace widgets
