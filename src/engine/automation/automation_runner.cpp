/*
 * Turns script lines into pointer, key and text events, scene checks and output files, a step
 * after each frame. OnFrameEnd pulls lines through TakeNext until one parses to a command, keeps
 * it in _running and hands it to Execute frame after frame until that returns true. Progress lives
 * in Running (step, framesSeen, startTime), so a command can span frames without blocking the
 * frame thread. Fail and Finish set the end state that OnFrameEnd, WantsFrame and RunWith check.
 * Attach comes first: without a source OnFrameEnd does nothing.
 */
#include "engine/automation/automation_runner.h"

#include "engine/core/ascii.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/automation/scene_dump.h"
#include "engine/automation/scene_query.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_system.h"

namespace engine::automation {

namespace {

// %g drops trailing zeros, so 5 gives "5 s" and 0.5 gives "0.5 s".
std::string Seconds(float seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g s", seconds);
    return buffer;
}

// These kinds match their target against displayed text instead of an object name, which decides
// both the lookup and the wording of a failure.
bool IsTextCommand(CommandKind kind) {
    return kind == CommandKind::TapText || kind == CommandKind::WaitText;
}

// The phrase starts with "no" and has no verb at its end, so that callers can append " appeared
// within 5 s" to make a full sentence.
std::string Describe(const AutomationCommand& command) {
    return IsTextCommand(command.kind) ? "no visible object shows the text '" + command.target + "'"
                                       : "no active, visible object named '" + command.target + "'";
}

}  // namespace

// Clears what an earlier run left behind, so a finished runner can be used again. The dump output
// is not reset.
void AutomationRunner::Attach(std::unique_ptr<CommandSource> source) {
    _source = std::move(source);
    _running.reset();
    _lineNumber = 0;
    _isFinished = false;
    _exitCode = 0;
    _failure.clear();
}

void AutomationRunner::OnFrameEnd() {
    if (_isFinished || !_source) {
        return;
    }
    // Blank lines and comments cost no frame; a real command takes at least this one.
    while (!_running) {
        // False leaves _running empty: either no line has arrived yet, and the next frame tries
        // again, or the run has just finished.
        if (!TakeNext()) {
            return;
        }
    }
    // Counted before Execute, so a command sees 1 on the frame that starts it.
    ++_running->framesSeen;
    if (Execute(*_running)) {
        // The next command is not taken until the following OnFrameEnd, so two commands never run
        // after the same frame.
        _running.reset();
    }
}

bool AutomationRunner::WantsFrame() const {
    if (!_source || _isFinished) {
        return false;
    }
    // An ended source still asks for a frame, because the run is only marked finished when
    // OnFrameEnd calls TakeNext once more.
    return _running.has_value() || _source->HasLine() || _source->IsEnded();
}

int AutomationRunner::RunWith(const std::function<void()>& runFrame, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !_isFinished; ++frame) {
        runFrame();
        OnFrameEnd();
    }
    // −1 keeps running out of frames distinct from the exit codes 0, 1 and 2 set in this class.
    return _isFinished ? _exitCode : -1;
}

// Starts the next command; false when none is ready (or the run ended).
bool AutomationRunner::TakeNext() {
    std::optional<std::string> line = _source->TryTake();
    if (!line) {
        if (_source->IsEnded()) {
            Finish(0);
        }
        return false;
    }
    // Blank lines and comments are counted too, so the number in a message matches the line in the
    // script.
    ++_lineNumber;
    CommandParseResult parsed = AutomationCommand::Parse(*line, _lineNumber);
    if (!parsed.error.empty()) {
        Finish(2, "automation: " + parsed.error);
        return false;
    }
    // A blank line or comment has neither error nor command. True with _running still empty makes
    // OnFrameEnd go straight on to the next line.
    if (parsed.command) {
        core::Log::Info("automation: " + parsed.command->line);
        // The start time is taken here, so a timeout covers this command alone and not the time
        // spent waiting for its line.
        _running = Running{std::move(*parsed.command), core::Clock::Instance().UnscaledTime()};
    }
    return true;
}

bool AutomationRunner::Execute(Running& running) {
    const AutomationCommand& command = running.command;
    switch (command.kind) {
        case CommandKind::Tap:
        case CommandKind::TapText:
            return ExecuteTap(running, false);
        case CommandKind::TapIf:
            return ExecuteTap(running, true);
        case CommandKind::Drag:
            return ExecuteDrag(running);
        case CommandKind::Back:
            ui::EventSystem::Instance().InjectBackKey();
            return true;
        case CommandKind::Wait:
        case CommandKind::WaitEnabled:
        case CommandKind::WaitText:
            return ExecuteWait(running);
        case CommandKind::Screenshot:
            return ExecuteScreenshot(command);
        case CommandKind::Dump:
            return ExecuteDump(command);
        case CommandKind::Frames:
            // For "frames 3", framesSeen is 1, 2 and 3 on the calls that return false and 4 on the
            // one that completes, three frames after the start.
            return running.framesSeen > command.frames;
        case CommandKind::Type:
            ui::EventSystem::Instance().InjectText(command.target);
            return true;
        case CommandKind::Key:
            // Escape takes the same path as the back command, so it is tested before the general
            // key lookup and its modifiers are not used.
            if (core::EqualsIgnoreCase(command.target, "Escape")) {
                ui::EventSystem::Instance().InjectBackKey();
            } else if (std::optional<ui::Key> key = ui::KeyFromName(command.target)) {
                ui::KeyEvent event;
                event.key = *key;
                event.isShift = command.isShift;
                event.isControl = command.isControl;
                ui::EventSystem::Instance().InjectKey(event);
            }
            return true;
        case CommandKind::Quit:
            Finish(0);
            return true;
    }
    return true;
}

std::optional<math::Vector2> AutomationRunner::FindTarget(const AutomationCommand& command) const {
    // Something shown after this frame's layout pass (a popup, an ad) still has the rectangle
    // it was built with; the press is only processed next frame, after the canvases are fitted
    // but before that frame's layout, so lay out now and aim where it will be hit.
    ui::UISystem::FitCanvasesToScreen();
    ui::LayoutRebuilder::RebuildMarked();
    std::optional<VisibleObject> found = IsTextCommand(command.kind)
                                             ? SceneQuery::FindByText(command.target)
                                             : SceneQuery::FindByName(command.target);
    if (!found) {
        return std::nullopt;
    }
    return found->Center();
}

bool AutomationRunner::HasTimedOut(const Running& running, float seconds) const {
    // With >=, a limit of 0 has already passed at the first check, so such a command looks once
    // and does not wait.
    return core::Clock::Instance().UnscaledTime() - running.startTime >= seconds;
}

// Step 0 looks for the object and presses; step 1, a frame later, releases at the same point.
bool AutomationRunner::ExecuteTap(Running& running, bool isOptional) {
    const AutomationCommand& command = running.command;
    ui::EventSystem& input = ui::EventSystem::Instance();
    // The object is not looked up again: it may have moved or vanished since the press, and the
    // release must still go out to end the press.
    if (running.step == 1) {
        input.InjectPointerUp(running.pointer);
        return true;
    }
    std::optional<math::Vector2> target = FindTarget(command);
    if (!target) {
        float limit = isOptional ? command.seconds : AutomationCommand::DefaultWaitSeconds;
        if (!HasTimedOut(running, limit)) {
            return false;
        }
        if (isOptional) {
            core::Log::Info("automation: '" + command.target + "' did not appear; going on");
            // Completes without calling Fail, so the script continues with its next line.
            return true;
        }
        Fail(command, Describe(command) + " appeared within " + Seconds(limit));
        return true;
    }
    running.pointer = *target;
    input.InjectPointerMove(running.pointer);
    input.InjectPointerDown(running.pointer);
    // The release is left to the next call, which gives the program a frame to process the press.
    running.step = 1;
    return false;
}

bool AutomationRunner::ExecuteDrag(Running& running) {
    const AutomationCommand& command = running.command;
    ui::EventSystem& input = ui::EventSystem::Instance();
    if (running.step == 0) {
        std::optional<math::Vector2> target = FindTarget(command);
        if (!target) {
            if (HasTimedOut(running, AutomationCommand::DefaultWaitSeconds)) {
                Fail(command, Describe(command) + " appeared within " +
                                  Seconds(AutomationCommand::DefaultWaitSeconds));
                return true;
            }
            return false;
        }
        running.pointer = *target;
        input.InjectPointerMove(running.pointer);
        input.InjectPointerDown(running.pointer);
        running.step = 1;
        return false;
    }
    // Steps 1 to 8 each send one move and step 9 falls through to the release. "drag Knob 80 0"
    // moves 10 pixels a frame and, once the object is found, takes ten calls from press to
    // release.
    if (running.step <= kDragSteps) {
        running.pointer += math::Vector2{command.dx, command.dy} / static_cast<float>(kDragSteps);
        input.InjectPointerMove(running.pointer);
        ++running.step;
        return false;
    }
    input.InjectPointerUp(running.pointer);
    return true;
}

// Needs no layout pass, unlike FindTarget, because it asks whether the object is there and not
// where. The object is looked up afresh on each call, so it may appear, vanish or become
// interactable in between.
bool AutomationRunner::ExecuteWait(Running& running) {
    const AutomationCommand& command = running.command;
    std::optional<VisibleObject> found = command.kind == CommandKind::WaitText
                                             ? SceneQuery::FindByText(command.target)
                                             : SceneQuery::FindByName(command.target);
    bool isEnabledWait = command.kind == CommandKind::WaitEnabled;
    if (found && (!isEnabledWait || found->isInteractable)) {
        return true;
    }
    if (!HasTimedOut(running, command.seconds)) {
        return false;
    }
    // Reached with an object only for wait-enabled, since the other waits have already succeeded
    // once something was found.
    if (found) {
        Fail(command, "'" + command.target + "' is visible but not interactable after " +
                          Seconds(command.seconds));
    } else {
        Fail(command, Describe(command) + " appeared within " + Seconds(command.seconds));
    }
    return true;
}

bool AutomationRunner::ExecuteScreenshot(const AutomationCommand& command) {
    render::Renderer* renderer = render::Renderer::Active();
    if (renderer == nullptr) {
        Fail(command, "there is no renderer to take a screenshot from");
        return true;
    }
    std::filesystem::path path = command.target;
    std::error_code code;
    // A bare file name has no parent path to create. A failure to create the directory is kept in
    // code and does not throw; what gets reported is the error from SaveScreenshot.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), code);
    }
    std::string error;
    if (!renderer->SaveScreenshot(path, &error)) {
        Fail(command, "cannot save the screenshot: " + error);
    }
    return true;
}

bool AutomationRunner::ExecuteDump(const AutomationCommand& command) {
    if (command.target.empty()) {
        std::ostream& out = _dumpOutput ? *_dumpOutput : std::cout;
        out << SceneDump::ToJson() << std::endl;
        return true;
    }
    std::string error;
    if (!SceneDump::WriteFile(command.target, &error)) {
        Fail(command, error);
    }
    return true;
}

void AutomationRunner::Fail(const AutomationCommand& command, const std::string& why) {
    Finish(1, "automation: line " + std::to_string(command.lineNumber) + " '" + command.line +
                  "': " + why);
}

// An empty failure means a normal end and prints nothing. Once _isFinished is set, later lines
// stay in the source unread until Attach starts a new run.
void AutomationRunner::Finish(int exitCode, std::string failure) {
    _isFinished = true;
    _exitCode = exitCode;
    _failure = std::move(failure);
    if (!_failure.empty()) {
        core::Log::Error(_failure);
        std::cerr << _failure << std::endl;
    }
}

}  // namespace engine::automation
