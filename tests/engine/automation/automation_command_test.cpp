/*
 * Checks how one script line becomes a command, working on text alone, with no engine or scene.
 * Parse has three outcomes: a command with an empty error, an error with no command, or neither
 * for a line to skip. The tests cover these with tables of lines, and each row is traced by its
 * own text so that a failure names the line that caused it.
 */
#include "engine/automation/automation_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::automation {
namespace {

// One row of the table: the line, then the value expected in each field of the command. Fields
// that a command doesn't use are expected to be zero or empty, because the loop compares them all.
struct GoodLine {
    std::string line;
    CommandKind kind;
    std::string target;
    float seconds;
    float dx;
    float dy;
    int frames;
};

// Comparing every field for every row also catches a value that leaks into the wrong one, such as
// a wait's seconds ending up in dx.
TEST(AutomationCommandTest, ParsesEveryCommandWithItsArguments) {
    // Waits given without a number are compared with the constant itself, so changing the default
    // doesn't break these rows.
    const float def = AutomationCommand::DefaultWaitSeconds;
    // Names may hold spaces without quotes, so numbers are taken from the end: "drag Big List 12.5
    // 4" gives dx 12.5, dy 4 and the target "Big List". Quotes keep outer spaces, as in " padded
    // ".
    const std::vector<GoodLine> cases = {
        {"tap DemoButton", CommandKind::Tap, "DemoButton", 0, 0, 0, 0},
        {"  tap   Main Menu Button  ", CommandKind::Tap, "Main Menu Button", 0, 0, 0, 0},
        {"tap \"Quoted Name\"", CommandKind::Tap, "Quoted Name", 0, 0, 0, 0},
        {"tap-text Configurações", CommandKind::TapText, "Configurações", 0, 0, 0, 0},
        {"tap-if Close", CommandKind::TapIf, "Close", def, 0, 0, 0},
        {"tap-if Close 0.5", CommandKind::TapIf, "Close", 0.5f, 0, 0, 0},
        {"drag VerticalScroll 0 -300", CommandKind::Drag, "VerticalScroll", 0, 0, -300, 0},
        {"drag Big List 12.5 4", CommandKind::Drag, "Big List", 0, 12.5f, 4, 0},
        {"back", CommandKind::Back, "", 0, 0, 0, 0},
        {"wait Page", CommandKind::Wait, "Page", def, 0, 0, 0},
        {"wait Page 10", CommandKind::Wait, "Page", 10, 0, 0, 0},
        {"wait-enabled OpenButton 2", CommandKind::WaitEnabled, "OpenButton", 2, 0, 0, 0},
        {"wait-text Загрузка… 3", CommandKind::WaitText, "Загрузка…", 3, 0, 0, 0},
        // A text that ends in a number is quoted, so the number is not read as the wait.
        {"wait-text \"Clicks: 3\"", CommandKind::WaitText, "Clicks: 3", def, 0, 0, 0},
        {"wait-text \"Clicks: 3\" 1", CommandKind::WaitText, "Clicks: 3", 1, 0, 0, 0},
        {"screenshot out/shot 1.png", CommandKind::Screenshot, "out/shot 1.png", 0, 0, 0, 0},
        {"dump", CommandKind::Dump, "", 0, 0, 0, 0},
        {"dump scene.json", CommandKind::Dump, "scene.json", 0, 0, 0, 0},
        {"frames 30", CommandKind::Frames, "", 0, 0, 0, 30},
        {"frames 0", CommandKind::Frames, "", 0, 0, 0, 0},
        {"type red samurai", CommandKind::Type, "red samurai", 0, 0, 0, 0},
        {"type \" padded \"", CommandKind::Type, " padded ", 0, 0, 0, 0},
        {"key Return", CommandKind::Key, "Return", 0, 0, 0, 0},
        {"key escape", CommandKind::Key, "escape", 0, 0, 0, 0},
        {"key PageDown", CommandKind::Key, "PageDown", 0, 0, 0, 0},
        {"quit\r", CommandKind::Quit, "", 0, 0, 0, 0},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        CommandParseResult result = AutomationCommand::Parse(c.line, 7);
        // Must be an ASSERT: the optional is dereferenced below.
        ASSERT_TRUE(result.command.has_value()) << result.error;
        EXPECT_TRUE(result.error.empty());
        const AutomationCommand& command = *result.command;
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.target, c.target);
        EXPECT_FLOAT_EQ(command.seconds, c.seconds);
        EXPECT_FLOAT_EQ(command.dx, c.dx);
        EXPECT_FLOAT_EQ(command.dy, c.dy);
        EXPECT_EQ(command.frames, c.frames);
        EXPECT_EQ(command.lineNumber, 7);
    }
}

// The modifiers end up in the two flags and not in the target, so "key Ctrl+Shift+End" gives the
// target "End" with both flags set. The "shift+Left" row shows that their case doesn't matter.
TEST(AutomationCommandTest, KeysTakeCtrlAndShiftBeforeTheirName) {
    struct Case {
        std::string line;
        std::string target;
        bool isControl;
        bool isShift;
    };
    for (const Case& c : std::vector<Case>{{"key BackSpace", "BackSpace", false, false},
                                           {"key Ctrl+A", "A", true, false},
                                           {"key shift+Left", "Left", false, true},
                                           {"key Ctrl+Shift+End", "End", true, true}}) {
        SCOPED_TRACE(c.line);
        CommandParseResult result = AutomationCommand::Parse(c.line);
        ASSERT_TRUE(result.command.has_value()) << result.error;
        EXPECT_EQ(result.command->target, c.target);
        EXPECT_EQ(result.command->isControl, c.isControl);
        EXPECT_EQ(result.command->isShift, c.isShift);
    }
}

TEST(AutomationCommandTest, BlankLinesAndCommentsAreNeitherCommandsNorErrors) {
    // The "\t\r" row stands for an empty line in a script with CRLF endings, and the last row for
    // a comment that is indented.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "  # tap Nothing"}) {
        CommandParseResult result = AutomationCommand::Parse(line);
        EXPECT_FALSE(result.command.has_value()) << line;
        // The empty error is what tells a skipped line from a bad one, since neither has a
        // command.
        EXPECT_TRUE(result.error.empty()) << line;
    }
}

TEST(AutomationCommandTest, BadLinesGiveAnErrorNamingTheLine) {
    // Each row pairs a line with a fragment of its error, so the wording around it may change. In
    // "drag 1 2" both numbers are taken as the distance, which leaves no name. In "key Ctrl+" a
    // modifier has no key after it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tapp DemoButton", "unknown command 'tapp'"},
        {"tap", "missing"},
        {"tap-text", "missing"},
        {"wait Page -1", "negative"},
        {"drag List 10", "drag NAME DX DY"},
        {"drag List", "drag NAME DX DY"},
        {"drag 1 2", "drag NAME DX DY"},
        {"frames", "frames N"},
        {"frames -2", "frames N"},
        {"frames 1.5", "frames N"},
        {"frames many", "frames N"},
        {"back now", "no arguments"},
        {"quit 1", "no arguments"},
        {"screenshot", "missing"},
        {"type", "missing"},
        {"key", "key NAME"},
        {"key F13", "key NAME"},
        {"key Ctrl+", "key NAME"},
    };
    for (const auto& [line, fragment] : cases) {
        SCOPED_TRACE(line);
        CommandParseResult result = AutomationCommand::Parse(line, 12);
        EXPECT_FALSE(result.command.has_value());
        EXPECT_NE(result.error.find(fragment), std::string::npos) << result.error;
        // The number passed to Parse has to appear in the message, so that the author of a script
        // can find the line.
        EXPECT_NE(result.error.find("line 12"), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace engine::automation
