/*
 * Checks how web addresses and system message boxes reach the desktop, and how they are only
 * recorded on headless runs. A launch is observed from outside: a fake xdg-open reports what it
 * received through a named pipe. The mode, the recorded addresses and the shown texts are static
 * state, so a test sets the mode it needs and the fixture resets all three afterwards. Environment
 * variables have to be set before the call under test.
 */
#include "platform/shell/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "engine/core/log.h"
#include "platform/platform_test_folder.h"
#include "platform/shell/system_message_box.h"

namespace platform::shell {
namespace {

using namespace std::chrono_literals;
using engine::core::LogCapture;
using engine::core::LogLevel;
using platform_testing::PlatformTestFolder;

// Reads what a child process writes into a named pipe, waiting at most `timeout` for it. On
// Linux a pipe that never had a writer does not report a hang-up, so poll waits for the data.
std::string ReadPipe(const std::filesystem::path& pipe, std::chrono::milliseconds timeout) {
    // Without O_NONBLOCK, opening the read end would block until a writer appears, and the timeout
    // would never come into play.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    std::string text;
    pollfd waiting{reader, POLLIN, 0};
    while (::poll(&waiting, 1, static_cast<int>(timeout.count())) > 0) {
        char buffer[512];
        const ssize_t count = ::read(reader, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(reader);
    return text;
}

class ShellTest : public ::testing::Test {
protected:
    void TearDown() override {
        Shell::SetMode(ShellMode::Auto);
        Shell::ClearOpenedUrls();
        SystemMessageBox::ClearShownTexts();
    }

    PlatformTestFolder _folder;
};

// The browser that xdg-open starts lives on: it must hold none of our descriptors and must not
// inherit the SIGPIPE we ignore for the network.
TEST_F(ShellTest, OpenUrlHandsTheAddressToACleanXdgOpen) {
    const auto pipe = _folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // High, so that no descriptor the shell opens for itself can take its number.
    const int opened = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // F_DUPFD picks the lowest free number from 200 up and leaves close-on-exec off, so this copy
    // would reach xdg-open unless the launch closes it. It is also an open read end, so the script
    // can open the pipe for writing without waiting.
    const int inherited = ::fcntl(opened, F_DUPFD, 200);
    ::close(opened);
    ASSERT_GE(inherited, 200);
    PlatformTestFolder::Write(_folder / "bin" / "xdg-open",
                              "#!/bin/sh\n{ printf '%s|%s|' \"$#\" \"$1\"; "
                              "grep '^SigIgn:' /proc/$$/status; "
                              "if [ -e /proc/$$/fd/" +
                                  std::to_string(inherited) + " ]; then echo leaked; fi; } > '" +
                                  pipe.string() + "'\n");
    ::chmod((_folder / "bin" / "xdg-open").c_str(), 0755);
    // Kept as a copy, because setenv may invalidate the pointer that getenv returned. The script
    // needs the old folders too, to find grep.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", ((_folder / "bin").string() + ":" + path).c_str(), 1);
    Shell::SetMode(ShellMode::Launch);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);

    // A shell would cut this address at the ampersand; an argument count of 1 and the full text
    // show that it travels as one argument.
    const std::string url = "https://play.example/store/apps/details?id=com.example&hl=en";
    EXPECT_TRUE(Shell::OpenUrl(url));
    const std::string record = ReadPipe(pipe, 10s);
    std::signal(SIGPIPE, previous);
    ::close(inherited);
    ::setenv("PATH", path.c_str(), 1);

    const std::string prefix = "1|" + url + "|SigIgn:";
    ASSERT_TRUE(record.starts_with(prefix)) << record;
    // stoull skips the tab after the colon and stops at the line end. Signal n is bit n - 1 of the
    // mask, so SIGPIPE, 13 on Linux, is 0x1000.
    const unsigned long long ignored = std::stoull(record.substr(prefix.size()), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << record;
    EXPECT_EQ(record.find("leaked"), std::string::npos) << record;
}

TEST_F(ShellTest, WithoutAnOpenerOnThePathOpenUrlFailsWithAnErrorEntry) {
    // PATH is replaced rather than extended, and the folder it names is never created, so the
    // search for xdg-open finds nothing.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (_folder / "empty-bin").c_str(), 1);
    Shell::SetMode(ShellMode::Launch);
    LogCapture log;
    EXPECT_FALSE(Shell::OpenUrl("https://example.org/store"));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "xdg-open"), 1u);
}

TEST_F(ShellTest, HeadlessRunsRecordAddressesAndEmptyOnesFail) {
    Shell::SetMode(ShellMode::Record);
    EXPECT_TRUE(Shell::OpenUrl("https://example.org/privacy"));
    // Starts after the successful call, so the one error belongs to the empty address, which is
    // recorded even though it fails.
    LogCapture log;
    EXPECT_FALSE(Shell::OpenUrl(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Shell::OpenedUrls(), (std::vector<std::string>{"https://example.org/privacy", ""}));
}

TEST_F(ShellTest, AutoModeRecordsUnderTheHeadlessVideoDrivers) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    const std::string restore = saved != nullptr ? saved : "";
    // The mode is still Auto here. The answer has to follow the variable from call to call,
    // because it changes within this test.
    for (const char* driver : {"offscreen", "dummy"}) {
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_TRUE(Shell::IsRecordingOnly()) << driver;
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_FALSE(Shell::IsRecordingOnly());
    Shell::SetMode(ShellMode::Record);
    EXPECT_TRUE(Shell::IsRecordingOnly());
    saved != nullptr ? ::setenv("SDL_VIDEODRIVER", restore.c_str(), 1)
                     : ::unsetenv("SDL_VIDEODRIVER");
}

TEST_F(ShellTest, MessageBoxRecordsItsTextsInOrder) {
    Shell::SetMode(ShellMode::Record);
    SystemMessageBox box(nullptr);
    box.Show("Нет места на диске");
    box.Show("No connection");
    EXPECT_EQ(SystemMessageBox::ShownTexts(),
              (std::vector<std::string>{"Нет места на диске", "No connection"}));
    EXPECT_TRUE(SystemMessageBox::WaitUntilClosed(0ms));
}

// Without any display the dialog cannot appear: Show must still return at once, and the
// failure is logged by the dialog's own thread.
TEST_F(ShellTest, MessageBoxWithoutADisplayFailsOnItsOwnThread) {
    const char* display = std::getenv("DISPLAY");
    const std::string restore = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    Shell::SetMode(ShellMode::Launch);
    LogCapture log;
    // The box is a temporary, gone at the end of this statement, so the dialog's thread must not
    // depend on it.
    SystemMessageBox(nullptr).Show("Disk full");
    // Waiting first makes sure that the thread has logged its error before the entries are
    // counted.
    ASSERT_TRUE(SystemMessageBox::WaitUntilClosed(10s));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Cannot show a message box"), 1u);
    EXPECT_EQ(SystemMessageBox::ShownTexts(), std::vector<std::string>{"Disk full"});
    if (display != nullptr) {
        ::setenv("DISPLAY", restore.c_str(), 1);
    }
}

}  // namespace
}  // namespace platform::shell
