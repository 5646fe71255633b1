#include "engine/automation/app_host.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/sdl_input.h"
#include "engine/ui/ui_system.h"

namespace engine::automation {

namespace {

// The frame thread's own processor time: what a frame costs, apart from the time other threads
// and programs took the processor meanwhile.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

AppHost::AppHost(HostOptions options) : _options(std::move(options)) {}

AppHost::~AppHost() = default;

render::Renderer* AppHost::Renderer() const {
    return _renderer.get();
}

bool AppHost::Open(std::string* error) {
    if (!_options.automationPath.empty()) {
        std::unique_ptr<CommandSource> source = CommandSource::Open(_options.automationPath, error);
        if (!source) {
            return false;
        }
        _automation.Attach(std::move(source));
    }
    if (_options.isHeadless) {
        _renderer = render::HeadlessRenderer::Create(_options.width, _options.height, error);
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
    uint64_t workStarted = SDL_GetPerformanceCounter();
    const double cpuStarted = ThreadCpuMs();
    PumpEvents();
    uint64_t started = SDL_GetPerformanceCounter();
    scene::FrameLoop::Instance().RunFrame(NextFrameSeconds());
    _automation.OnFrameEnd();
    CountFrame(static_cast<double>(SDL_GetPerformanceCounter() - workStarted) * 1000.0 /
                   static_cast<double>(SDL_GetPerformanceFrequency()),
               ThreadCpuMs() - cpuStarted);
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

void AppHost::CountFrame(double ms, double cpuMs) {
    if (_frameCount == 0) {
        _firstFrameMs = ms;
    } else {
        if (ms > _longestFrameMs) {
            _longestFrameMs = ms;
            _longestFrame = _frameCount;
        }
        _longestFrameCpuMs = std::max(_longestFrameCpuMs, cpuMs);
    }
    ++_frameCount;
}

int AppHost::Run() {
    while (RunOneFrame()) {
    }
    if (_options.isLoggingFrameStats) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "frame stats: frames=%llu first_ms=%.2f longest_ms=%.2f longest_frame=%llu "
                      "longest_cpu_ms=%.2f",
                      static_cast<unsigned long long>(_frameCount), _firstFrameMs, _longestFrameMs,
                      static_cast<unsigned long long>(_longestFrame), _longestFrameCpuMs);
        core::Log::Info(line);
    }
    return _exitCode;
}

}  // namespace engine::automation
