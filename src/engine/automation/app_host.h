#pragma once

#include <memory>
#include <string>

#include "engine/automation/automation_runner.h"
#include "engine/automation/host_options.h"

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
class AppHost {
public:
    static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

    explicit AppHost(HostOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Creates the renderer and opens the automation input. False with the reason in *error.
    bool Open(std::string* error);
    // Runs until the end; the exit code is the automation's, or the one given to RequestQuit.
    int Run();
    // Runs one frame (events, frame loop, automation); false once the run is over.
    bool RunOneFrame();
    void RequestQuit(int exitCode = 0);
    bool IsQuitting() const { return _isQuitting; }

    const HostOptions& Options() const { return _options; }
    render::Renderer* Renderer() const;
    AutomationRunner& Automation() { return _automation; }

private:
    void PumpEvents();
    double NextFrameSeconds();
    void CountFrame(double ms, double cpuMs);

    HostOptions _options;
    std::unique_ptr<render::Renderer> _renderer;
    AutomationRunner _automation;
    bool _isQuitting = false;
    int _exitCode = 0;
    uint64_t _lastTicks = 0;
    // The work of each frame (events, frame loop, automation), without the pacing sleep.
    uint64_t _frameCount = 0;
    double _firstFrameMs = 0;
    double _longestFrameMs = 0;
    uint64_t _longestFrame = 0;
    double _longestFrameCpuMs = 0;
};

}  // namespace engine::automation
