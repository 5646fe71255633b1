#include "engine/automation/app_host.h"

#include <cstdlib>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/frame_signal.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timer_queue.h"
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

AppHost::~AppHost() {
    if (_wakeEventType != 0) {
        core::FrameSignal::SetWaker({});
    }
}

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
    // A window waits on its events: work posted from another thread pushes one to wake it.
    if (!_options.isHeadless) {
        _wakeEventType = SDL_RegisterEvents(1);
        if (_wakeEventType == static_cast<uint32_t>(-1)) {
            _wakeEventType = 0;
        }
    }
    if (_wakeEventType != 0) {
        core::FrameSignal::SetWaker([type = _wakeEventType] {
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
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
        HandleEvent(event);
    }
}

void AppHost::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        RequestQuit(0);
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The new size before this frame's input: the canvases are fitted and laid out at it
        // and the pointer is mapped through it, never through the old size.
        _renderer->SyncSize();
    }
    // The window's picture may be gone (uncovered, shown again, resized, a lost target): the
    // next frame draws even when the scene is unchanged. Focus and pointer crossings are not.
    bool isPictureLost =
        event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET;
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                isPictureLost = true;
                break;
            default:
                break;
        }
    }
    if (isPictureLost) {
        _renderer->Invalidate();
    }
    ui::SdlInput::Handle(event);
}

bool AppHost::IsFrameWanted() {
    if (_isQuitting || scene::FrameLoop::Instance().IsFrameWanted() || _automation.WantsFrame()) {
        return true;
    }
    if (_options.isHeadless) {
        return false;
    }
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

double AppHost::WaitForReason() {
    const uint64_t begin = SDL_GetPerformanceCounter();
    auto waited = [begin] {
        return static_cast<double>(SDL_GetPerformanceCounter() - begin) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    double seconds = 0;
    while (true) {
        // Taken before looking, so that a notification from now on ends the wait below.
        core::FrameSignal::Take();
        if (IsFrameWanted()) {
            break;
        }
        double timeout = _options.isHeadless ? kHeadlessWaitSeconds : kWindowWaitSeconds;
        if (std::optional<double> untilTimer =
                scene::FrameLoop::Instance().SecondsUntilNextTimer()) {
            const double left = *untilTimer - seconds;
            if (left <= core::TimerQueue::Tolerance) {
                break;
            }
            timeout = std::min(timeout, left);
        }
        if (_options.isHeadless) {
            core::FrameSignal::WaitFor(timeout);
            SDL_Event event;
            SDL_PumpEvents();
            if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) {
                RequestQuit(0);
            }
        } else {
            SDL_Event event;
            // Rounded up: waking a little late for a timer beats waking early and spinning.
            const int milliseconds = static_cast<int>(std::ceil(timeout * 1000));
            if (SDL_WaitEventTimeout(&event, milliseconds) == 1) {
                HandleEvent(event);
                seconds = waited();
                break;
            }
        }
        seconds = waited();
    }
    return seconds;
}

// Real time since the previous frame, kept under 0.1 s so that a stall (a window being dragged,
// a debugger) does not throw scroll views and particles across the screen. After a wait the
// wait itself was skipped (Clock::SkipIdle) and the frame counts as one ordinary frame.
double AppHost::NextFrameSeconds(bool isAfterWait) {
    if (_options.isHeadless) {
        return kHeadlessFrameSeconds;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = _lastTicks == 0 || isAfterWait
                         ? kHeadlessFrameSeconds
                         : static_cast<double>(now - _lastTicks) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
    _lastTicks = now;
    return std::clamp(seconds, 0.0, 0.1);
}

bool AppHost::RunOneFrame() {
    if (_isQuitting) {
        return false;
    }
    const double idleSeconds = WaitForReason();
    if (_isQuitting) {
        return false;
    }
    const uint64_t started = SDL_GetPerformanceCounter();
    const uint64_t workStarted = started;
    const double cpuStarted = ThreadCpuMs();
    PumpEvents();
    core::Clock::Instance().SkipIdle(idleSeconds);
    scene::FrameLoop::Instance().RunFrame(NextFrameSeconds(idleSeconds > 0));
    ++_framesRun;
    _lastWorkSeconds = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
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
    // A host about to wait for a reason needs no pause.
    const bool isNextWanted =
        scene::FrameLoop::Instance().IsFrameWanted() || _automation.WantsFrame();
    if ((!_options.isHeadless || _options.automationPath.empty()) && isNextWanted) {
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
