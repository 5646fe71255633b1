/*
 * Opens CommandSource on real files and pipes and polls it with TryTake until IsEnded says that no
 * more lines will come. Drain does that polling where a test wants all the remaining lines
 * together. The pipe tests reach the read end through its /proc/self/fd path, and control the
 * timing by choosing when to write to the other end or close it.
 */
#include "engine/automation/command_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine::automation {
namespace {

// Reads every line until the source ends (the reader thread needs real time here: this is I/O,
// not a timer, so the loop yields instead of advancing a clock).
std::vector<std::string> Drain(CommandSource& source) {
    std::vector<std::string> lines;
    // The deadline turns a source that never ends into a failed comparison rather than a hung
    // test; the lines read so far are still returned.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!source.IsEnded() && std::chrono::steady_clock::now() < deadline) {
        if (std::optional<std::string> line = source.TryTake()) {
            lines.push_back(*line);
        } else {
            std::this_thread::yield();
        }
    }
    return lines;
}

TEST(CommandSourceTest, ReadsEveryLineOfAFileIncludingAnUnterminatedLast) {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("automation_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner scope closes the stream, so the text is flushed to disk before Open reads it.
        std::ofstream file(path, std::ios::binary);
        // Only the \n is cut off a line: the one ended by \r\n comes back as "wait B 2\r", and the
        // last one arrives although nothing ends it.
        file << "tap A\n\nwait B 2\r\nquit";
    }
    std::string error;
    std::unique_ptr<CommandSource> source = CommandSource::Open(path.string(), &error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(Drain(*source), (std::vector<std::string>{"tap A", "", "wait B 2\r", "quit"}));
    EXPECT_TRUE(source->IsEnded());
    std::filesystem::remove(path);
}

TEST(CommandSourceTest, AMissingFileIsAClearError) {
    std::string error;
    EXPECT_EQ(CommandSource::Open("/nonexistent/commands.txt", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/commands.txt"), std::string::npos) << error;
}

TEST(CommandSourceTest, LinesFromAPipeArriveWhileItStaysOpen) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    // Opening the /proc path gives the source its own read end, so fds[0] can be closed as soon as
    // Open returns.
    std::unique_ptr<CommandSource> source = CommandSource::Open(path);
    ::close(fds[0]);
    ASSERT_NE(source, nullptr);
    // The 11 bytes are "frames 2\n" (9) and the first two letters of the next command; the later
    // "p X\n" completes it to "tap X".
    ASSERT_EQ(::write(fds[1], "frames 2\nta", 11), 11);
    std::optional<std::string> first;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!first && std::chrono::steady_clock::now() < deadline) {
        first = source->TryTake();
        std::this_thread::yield();
    }
    EXPECT_EQ(first, "frames 2");
    EXPECT_FALSE(source->IsEnded());  // the half line waits for its end
    ASSERT_EQ(::write(fds[1], "p X\n", 4), 4);
    ::close(fds[1]);
    EXPECT_EQ(Drain(*source), (std::vector<std::string>{"tap X"}));
}

TEST(CommandSourceTest, DestroyingASilentOpenSourceDoesNotHang) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::unique_ptr<CommandSource> source =
        CommandSource::Open("/proc/self/fd/" + std::to_string(fds[0]));
    ::close(fds[0]);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsEnded());
    source.reset();  // joins the reader though the writer never closes
    ::close(fds[1]);
}

}  // namespace
}  // namespace engine::automation
