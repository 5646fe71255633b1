#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::automation {

enum class CommandKind {
    Tap,          // tap NAME
    TapText,      // tap-text TEXT
    TapIf,        // tap-if NAME [SECONDS]
    Drag,         // drag NAME DX DY
    Back,         // back
    Wait,         // wait NAME [SECONDS]
    WaitEnabled,  // wait-enabled NAME [SECONDS]
    WaitText,     // wait-text TEXT [SECONDS]
    Screenshot,   // screenshot FILE
    Dump,         // dump [FILE]
    Frames,       // frames N
    Type,         // type TEXT        (into the focused field)
    Key,          // key [Ctrl+][Shift+]NAME
    Quit,         // quit
};

struct CommandParseResult;

// One line of an automation script, parsed. Blank lines and lines starting with '#' parse to
// nothing (no command, no error).
//
// Names and texts may be quoted ("Main Menu Button") to hold spaces; an unquoted text of
// tap-text / wait-text is the rest of the line, except that a trailing number is read as the
// seconds of wait-text.
struct AutomationCommand {
    CommandKind kind = CommandKind::Quit;
    std::string target;  // object name, text, or file (empty for a dump to standard output)
    float seconds = 0;   // how long a wait may take
    float dx = 0;        // drag distance in screen pixels, y up
    float dy = 0;
    int frames = 0;
    bool isShift = false;    // key: with Shift held
    bool isControl = false;  // key: with Ctrl held
    std::string line;        // the line as written, for messages
    int lineNumber = 0;

    // Waits take this long unless the line says otherwise.
    static constexpr float DefaultWaitSeconds = 5;

    static CommandParseResult Parse(std::string_view line, int lineNumber = 0);
};

struct CommandParseResult {
    std::optional<AutomationCommand> command;
    std::string error;  // non-empty when the line is not a command
};

std::string_view ToString(CommandKind kind);

}  // namespace engine::automation
