/*
 * Turns one line of an automation script into a command, or into an error that quotes the line.
 * Parse trims the line, looks its first word up in CommandWords and passes the rest to
 * ParseArguments, which reads it by the rules of that kind. Numbers are taken from the end of the
 * text backwards, so names may hold spaces without quotes. ToString reads the same table the other
 * way.
 */
#include "engine/automation/automation_command.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/ascii.h"
#include "engine/ui/key_event.h"

namespace engine::automation {

namespace {

struct CommandWord {
    std::string_view word;
    CommandKind kind;
};

// A new kind needs a row here and a case in ParseArguments; without the case its arguments go
// unread and it fails for want of a target.
constexpr std::array<CommandWord, 14> CommandWords{{
    {"tap", CommandKind::Tap},
    {"tap-text", CommandKind::TapText},
    {"tap-if", CommandKind::TapIf},
    {"drag", CommandKind::Drag},
    {"back", CommandKind::Back},
    {"wait", CommandKind::Wait},
    {"wait-enabled", CommandKind::WaitEnabled},
    {"wait-text", CommandKind::WaitText},
    {"screenshot", CommandKind::Screenshot},
    {"dump", CommandKind::Dump},
    {"frames", CommandKind::Frames},
    {"type", CommandKind::Type},
    {"key", CommandKind::Key},
    {"quit", CommandKind::Quit},
}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number, so "2s" is refused, and so are empty text and the "inf"
    // and "nan" that from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Splits the last word off the text when it is a number: "Save Button 2.5" → ("Save Button", 2.5).
std::optional<float> TakeTrailingNumber(std::string_view& text) {
    size_t space = text.find_last_of(" \t");
    // A number standing alone is not taken: "wait 2" waits for something named 2, for the default
    // time.
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<float> number = ParseNumber(text.substr(space + 1));
    // The text is cut only when a number was found; otherwise the caller still has all of it as
    // the name.
    if (number) {
        text = Trim(text.substr(0, space));
    }
    return number;
}

// A name or text, with surrounding double quotes removed ("" quotes nothing: an empty target).
std::string Unquote(std::string_view text) {
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return std::string(text.substr(1, text.size() - 2));
    }
    return std::string(text);
}

std::optional<CommandKind> KindOf(std::string_view word) {
    for (const CommandWord& entry : CommandWords) {
        if (entry.word == word) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

using ParseResult = CommandParseResult;

ParseResult Fail(const AutomationCommand& command, std::string_view why) {
    ParseResult result;
    result.error = "line " + std::to_string(command.lineNumber) + ": " + std::string(why) + ": '" +
                   command.line + "'";
    return result;
}

ParseResult ParseArguments(AutomationCommand command, std::string_view rest) {
    switch (command.kind) {
        case CommandKind::Back:
        case CommandKind::Quit:
            if (!rest.empty()) {
                return Fail(command, "takes no arguments");
            }
            break;
        case CommandKind::Tap:
        case CommandKind::TapText:
        case CommandKind::Screenshot:
        case CommandKind::Type:
            command.target = Unquote(rest);
            break;
        case CommandKind::Key: {
            std::string_view name = rest;
            // Goes round again after each prefix it strips, so the modifiers may come in either
            // order and any case: "Ctrl+shift+Tab" sets both flags and leaves "Tab". A prefix with
            // nothing after it is not stripped.
            for (bool isModifier = true; isModifier;) {
                isModifier = false;
                if (name.size() > 5 && core::EqualsIgnoreCase(name.substr(0, 5), "ctrl+")) {
                    command.isControl = isModifier = true;
                    name.remove_prefix(5);
                } else if (name.size() > 6 && core::EqualsIgnoreCase(name.substr(0, 6), "shift+")) {
                    command.isShift = isModifier = true;
                    name.remove_prefix(6);
                }
            }
            if (!core::EqualsIgnoreCase(name, "Escape") && !ui::KeyFromName(name)) {
                return Fail(command,
                            "expected: key NAME (Return, Escape, Tab, BackSpace, Delete, Left, "
                            "Right, Up, Down, Home, End, PageUp, PageDown; Ctrl+ or Shift+ "
                            "before it)");
            }
            command.target = std::string(name);
            break;
        }
        case CommandKind::TapIf:
        case CommandKind::Wait:
        case CommandKind::WaitEnabled:
        case CommandKind::WaitText: {
            // Taken before the quotes are removed, so quoting protects a name that ends in a
            // number: Level 2 is the name Level with 2 seconds, while "Level 2" in quotes ends in
            // 2" and stays whole, with the default time.
            std::optional<float> seconds = TakeTrailingNumber(rest);
            if (seconds && *seconds < 0) {
                return Fail(command, "a wait cannot be negative");
            }
            command.seconds = seconds.value_or(AutomationCommand::DefaultWaitSeconds);
            command.target = Unquote(rest);
            break;
        }
        case CommandKind::Drag: {
            // The last number is DY, so it comes off first: "Knob 10 -5" gives dy -5 and leaves
            // "Knob 10", which then gives dx 10 and the name Knob.
            std::optional<float> dy = TakeTrailingNumber(rest);
            std::optional<float> dx = dy ? TakeTrailingNumber(rest) : std::nullopt;
            if (!dx || !dy) {
                return Fail(command, "expected: drag NAME DX DY");
            }
            command.dx = *dx;
            command.dy = *dy;
            command.target = Unquote(rest);
            break;
        }
        case CommandKind::Dump:
            command.target = Unquote(rest);
            // Returns ahead of the target check below, so a dump may go without a name.
            return ParseResult{std::move(command), {}};
        case CommandKind::Frames: {
            std::optional<float> count = ParseNumber(rest);
            // The upper bound keeps the cast to int in range. "1e3" passes as 1000; "2.5" and "-1"
            // do not.
            if (!count || *count < 0 || *count != std::floor(*count) || *count > 1e7f) {
                return Fail(command, "expected: frames N (a whole number)");
            }
            command.frames = static_cast<int>(*count);
            break;
        }
    }
    bool needsTarget = command.kind != CommandKind::Back && command.kind != CommandKind::Quit &&
                       command.kind != CommandKind::Frames;
    // An empty pair of quotes counts as missing too, since Unquote has already reduced it to
    // nothing.
    if (needsTarget && command.target.empty()) {
        return Fail(command, "missing the name, text or file");
    }
    return ParseResult{std::move(command), {}};
}

}  // namespace

CommandParseResult AutomationCommand::Parse(std::string_view line, int lineNumber) {
    std::string_view text = Trim(line);
    // Blank lines and comments give an empty result, not a failure. A # later in the line is
    // ordinary text, as in "tap #ok".
    if (text.empty() || text.front() == '#') {
        return {};
    }
    AutomationCommand command;
    command.line = std::string(text);
    command.lineNumber = lineNumber;
    size_t wordEnd = 0;
    while (wordEnd < text.size() && !IsSpace(text[wordEnd])) {
        ++wordEnd;
    }
    // The word must match in full and in lower case, unlike key names, which ignore case.
    std::optional<CommandKind> kind = KindOf(text.substr(0, wordEnd));
    if (!kind) {
        return Fail(command, "unknown command '" + std::string(text.substr(0, wordEnd)) + "'");
    }
    command.kind = *kind;
    return ParseArguments(std::move(command), Trim(text.substr(wordEnd)));
}

// The returned view points at a literal in the table, so it stays valid for the whole run.
std::string_view ToString(CommandKind kind) {
    for (const CommandWord& entry : CommandWords) {
        if (entry.kind == kind) {
            return entry.word;
        }
    }
    return "?";
}

}  // namespace engine::automation
