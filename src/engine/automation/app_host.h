#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/automation/automation_runner.h"
#include "engine/automation/host_options.h"

union SDL_Event;

namespace engine::render {
class Renderer;
}

namespace engine::automation {

// Runs a program's frames: opens the window (or the headless surface), feeds the window's
// events to the UI, runs one frame loop frame after another and hands each finished frame to
// the automation, until the window closes, the automation ends or someone asks to quit.
//
// In a window a frame's time is the real time since the last one (presenting waits for the
// display, so frames come at its rate); headless, every frame is exactly 1/60 s and frames run
// as fast as they can, so an automated run gives the same result every time.
//
// A frame runs only when it has something to do: an event, a running automation command, or
// what the frame loop reports as wanted (scene changes, animations, posted work, due timers).
// Otherwise the host waits: in a window on its events (SDL_WaitEventTimeout), headless on the
// FrameSignal, in both cases at most until the next timer is due. Work posted from another
// thread wakes it (a window gets an SDL user event). The time spent waiting moves the clock on
// without being a frame's delta (Clock::SkipIdle), so a frame after a rest starts from rest.
class AppHost {
public:
    static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

    explicit AppHost(HostOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Creates the renderer and opens the automation input. False with the reason in *error
    // (a window asked for where no display server runs among them).
    bool Open(std::string* error);
    // Whether a window can be shown: on the Linux desktop, a display server (X11 or Wayland)
    // or a video driver named by SDL_VIDEODRIVER.
    static bool HasDisplay();
    // Runs until the end; the exit code is the automation's, or the one given to RequestQuit.
    int Run();
    // Waits until a frame has something to do, then runs it (events, frame loop, automation);
    // false once the run is over.
    bool RunOneFrame();
    void RequestQuit(int exitCode = 0);
    bool IsQuitting() const { return _isQuitting; }

    const HostOptions& Options() const { return _options; }
    render::Renderer* Renderer() const;
    AutomationRunner& Automation() { return _automation; }

    // Frames run so far.
    int64_t FramesRun() const { return _framesRun; }
    // The last frame's work, from its start (events) to its end (presented), without the wait
    // before it or the pause after it that keeps a window to about 60 frames a second.
    double LastFrameWorkSeconds() const { return _lastWorkSeconds; }

private:
    // Longest single wait: a window re-checks once a second; headless, a tenth, as the quit
    // event of an interrupt only reaches SDL's queue when someone pumps events.
    static constexpr double kWindowWaitSeconds = 1.0;
    static constexpr double kHeadlessWaitSeconds = 0.1;

    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    bool IsFrameWanted();
    // Blocks while no frame has anything to do; returns the seconds it waited.
    double WaitForReason();
    double NextFrameSeconds(bool isAfterWait);
    void CountFrame(double ms, double cpuMs);

    HostOptions _options;
    std::unique_ptr<render::Renderer> _renderer;
    AutomationRunner _automation;
    bool _isQuitting = false;
    int _exitCode = 0;
    uint64_t _lastTicks = 0;
    uint32_t _wakeEventType = 0;
    int64_t _framesRun = 0;
    double _lastWorkSeconds = 0;
    // The work of each frame (events, frame loop, automation), without the pacing sleep.
    uint64_t _frameCount = 0;
    double _firstFrameMs = 0;
    double _longestFrameMs = 0;
    uint64_t _longestFrame = 0;
    double _longestFrameCpuMs = 0;
};

}  // namespace engine::automation
