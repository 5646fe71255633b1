#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/automation_command.h"
#include "engine/automation/command_source.h"
#include "engine/math/vector2.h"

namespace engine::automation {

// Drives the running program from automation commands, one command at a time, on the frame
// thread. The host calls OnFrameEnd() after every frame; the runner then starts the next
// command, or goes on with one that spans frames:
//   tap, tap-text   down at the object's on-screen centre now (pending layout is run first, so
//                   an object shown late in this frame is aimed at where it will be), up after
//                   the next frame, through EventSystem (the real pointer path: raycasts,
//                   blocking, clicks); waits up to 5 s for the object to appear first
//   tap-if          the same, but an object that does not appear in time is skipped
//   drag            down, eight moves of an eighth each, up, one per frame
//   wait…           checked after every frame until it holds or its seconds have passed
//   frames N        N frames later
//   others          at once
// Waits count unscaled (real) time, so they run while the time scale is 0; a headless host
// advances that by a fixed 1/60 s per frame, which makes runs repeatable.
//
// The run finishes at `quit`, at the end of the input (exit code 0), at the first failed wait or
// missing tap target (1) or at a line that is not a command (2); FailureMessage() then says
// which line and why, and the message is also written to standard error.
class AutomationRunner {
public:
    static constexpr int kDragSteps = 8;

    AutomationRunner() = default;
    AutomationRunner(const AutomationRunner&) = delete;
    AutomationRunner& operator=(const AutomationRunner&) = delete;

    void Attach(std::unique_ptr<CommandSource> source);
    bool IsAttached() const { return _source != nullptr; }

    // The step for the frame that just ended (drawn and presented).
    void OnFrameEnd();
    // Runs frames through runFrame (a test harness's RunFrame, say), each followed by
    // OnFrameEnd, until the run finishes or maxFrames ran. Returns ExitCode(), or −1 when the
    // run did not finish in time.
    int RunWith(const std::function<void()>& runFrame, int maxFrames = 100000);

    // A command is running or one is waiting to start (or the input ended): the host runs
    // frames back to back for it. False while the input is open and silent.
    bool WantsFrame() const;
    bool IsFinished() const { return _isFinished; }
    int ExitCode() const { return _exitCode; }
    const std::string& FailureMessage() const { return _failure; }
    // Where `dump` without a file writes (standard output unless set).
    void SetDumpOutput(std::ostream* output) { _dumpOutput = output; }

private:
    // What a command that spans frames has done so far.
    struct Running {
        AutomationCommand command;
        double startTime = 0;
        int framesSeen = 0;
        int step = 0;  // taps and drags: how many pointer events went out
        math::Vector2 pointer;
    };

    bool TakeNext();
    // True when the command is complete.
    bool Execute(Running& running);
    bool ExecuteTap(Running& running, bool isOptional);
    bool ExecuteDrag(Running& running);
    bool ExecuteWait(Running& running);
    bool ExecuteScreenshot(const AutomationCommand& command);
    bool ExecuteDump(const AutomationCommand& command);
    bool HasTimedOut(const Running& running, float seconds) const;
    std::optional<math::Vector2> FindTarget(const AutomationCommand& command) const;
    void Finish(int exitCode, std::string failure = {});
    void Fail(const AutomationCommand& command, const std::string& why);

    std::unique_ptr<CommandSource> _source;
    std::optional<Running> _running;
    int _lineNumber = 0;
    bool _isFinished = false;
    int _exitCode = 0;
    std::string _failure;
    std::ostream* _dumpOutput = nullptr;
};

}  // namespace engine::automation
