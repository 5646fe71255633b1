#include "engine/automation/app_host.h"

#include <cstdlib>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/sdl_input.h"
#include "engine/ui/ui_system.h"

namespace engine::automation {

AppHost::AppHost(HostOptions options) : _options(std::move(options)) {}

AppHost::~AppHost() = default;

render::Renderer* AppHost::Renderer() const {
    return _renderer.get();
}

bool AppHost::HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A video driver named by the environment (offscreen in tests) needs no display server.
    for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

bool AppHost::Open(std::string* error) {
    if (_options.seed) {
        core::Random::Instance().Seed(*_options.seed);
    }
    if (!_options.automationPath.empty()) {
        std::unique_ptr<CommandSource> source = CommandSource::Open(_options.automationPath, error);
        if (!source) {
            return false;
        }
        _automation.Attach(std::move(source));
    }
    if (_options.isHeadless) {
        _renderer = render::HeadlessRenderer::Create(_options.width, _options.height, error);
    } else if (!HasDisplay()) {
        // Without one, SDL falls back to a driver that draws nowhere and the run goes on with
        // no window and no word of why.
        *error = "no display: run it in a desktop session, or with --headless";
        return false;
    } else {
        render::WindowOptions window;
        window.title = _options.title;
        window.width = _options.width;
        window.height = _options.height;
        _renderer = render::WindowRenderer::Create(window, error);
    }
    if (!_renderer) {
        return false;
    }
    // The events subsystem turns SIGINT and SIGTERM into a quit event; a window brings it up,
    // a headless run needs it too, before it says it can be interrupted.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        core::Log::Error(std::string("SDL events: ") + SDL_GetError());
    }
    if (_options.isHeadless && _options.automationPath.empty()) {
        core::Log::Info("headless without automation: running until interrupted");
    }
    ui::SdlInput::ConnectTextInput();
    // The UI's render step begins, draws and presents each frame.
    ui::UISystem::EnsureInstalled();
    ui::UISystem::SetIsPresenting(true);
    return true;
}

void AppHost::RequestQuit(int exitCode) {
    _isQuitting = true;
    _exitCode = exitCode;
}

void AppHost::PumpEvents() {
    SDL_Event event;
    if (_options.isHeadless) {
        // No device input reaches a headless run, but an interrupt or termination signal (which
        // SDL turns into a quit event) must still end it.
        SDL_PumpEvents();
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) {
            RequestQuit(0);
        }
        return;
    }
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            RequestQuit(0);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The new size before this frame's input: the canvases are fitted and laid out at
            // it and the pointer is mapped through it, never through the old size.
            _renderer->SyncSize();
        }
        ui::SdlInput::Handle(event);
    }
}

// Real time since the previous frame, kept under 0.1 s so that a stall (a window being dragged,
// a debugger) does not throw scroll views and particles across the screen.
double AppHost::NextFrameSeconds() {
    if (_options.isHeadless) {
        return kHeadlessFrameSeconds;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = _lastTicks == 0 ? kHeadlessFrameSeconds
                                     : static_cast<double>(now - _lastTicks) /
                                           static_cast<double>(SDL_GetPerformanceFrequency());
    _lastTicks = now;
    return std::clamp(seconds, 0.0, 0.1);
}

bool AppHost::RunOneFrame() {
    if (_isQuitting) {
        return false;
    }
    PumpEvents();
    uint64_t started = SDL_GetPerformanceCounter();
    scene::FrameLoop::Instance().RunFrame(NextFrameSeconds());
    _automation.OnFrameEnd();
    if (_automation.IsFinished()) {
        RequestQuit(_automation.ExitCode());
    }
    // A script runs headless frames back to back; otherwise, and without vsync (a software
    // renderer, a hidden window), present returns at once: keep to about 60 frames a second
    // instead of spinning.
    if (!_options.isHeadless || _options.automationPath.empty()) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < 0.012) {
            SDL_Delay(static_cast<uint32_t>((1.0 / 60.0 - spent) * 1000));
        }
    }
    return !_isQuitting;
}

int AppHost::Run() {
    while (RunOneFrame()) {
    }
    return _exitCode;
}

}  // namespace engine::automation
