/*
 * Sends a message to the platform's message box and then to the log, creating the platform object
 * when the first message arrives.
 */
#include "pages/open_mod/native_message_box_wrapper.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window_renderer.h"
#include "platform/shell/system_message_box.h"

namespace pages::open_mod {

// Defined here because destroying the pointer needs the complete SystemMessageBox type, which the
// header only forward-declares.
std::unique_ptr<platform::shell::SystemMessageBox>
    NativeMessageBoxWrapper::_androidMessageBoxObject;

void NativeMessageBoxWrapper::Show(const std::string& message) {
    AndroidMessageBoxObject().Show(message);
    engine::core::Log::Info(message);
}

platform::shell::SystemMessageBox& NativeMessageBoxWrapper::AndroidMessageBoxObject() {
    if (!_androidMessageBoxObject) {
        // The current activity: the app's window, or none when it runs headless.
        auto* window =
            dynamic_cast<engine::render::WindowRenderer*>(engine::render::Renderer::Active());
        // The cast yields null both without an active renderer and with one that has no window.
        // The window is looked up only on this first call.
        _androidMessageBoxObject = std::make_unique<platform::shell::SystemMessageBox>(
            window != nullptr ? window->Window() : nullptr);
    }
    return *_androidMessageBoxObject;
}

}  // namespace pages::open_mod
