/*
 * Checks that log entries reach a chosen file, and that a path that cannot be written costs the
 * file but not the logging. The fixture gives each test its own folder; the tests point the log
 * there, write entries, then read the file back or count what a LogCapture collected. The file is
 * set through a static call, so teardown replaces it before deleting the folder.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace engine::core {
namespace {

namespace fs = std::filesystem;

// Reads unformatted, so spaces and line ends survive; a file that cannot be opened gives an empty
// string, and the searches then miss.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        _folder = fs::temp_directory_path() /
                  ("log-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(_folder);
    }
    void TearDown() override {
        Log::SetFile({});
        // With an error code passed in, a failed removal is not thrown out of teardown.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    fs::path _folder;
};

TEST_F(LogFileTest, EntriesGoToTheFileWithItsFolderCreated) {
    const fs::path file = _folder / "deep" / "app.log";
    ASSERT_TRUE(Log::SetFile(file));
    LogCapture log;
    Log::Info("first entry");
    Log::Error("second entry");
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("info first entry"), std::string::npos) << text;
    EXPECT_NE(text.find("error second entry"), std::string::npos) << text;
    EXPECT_EQ(log.Count(), 2u);
}

// The tests run as root, which writes into any folder whatever its mode: places that even root
// cannot write stand for a read-only data folder.
TEST_F(LogFileTest, AFileThatCannotBeWrittenTurnsTheFileLogOffOnceAndLoggingGoesOn) {
    struct Row {
        const char* name;
        fs::path path;
    };
    const std::vector<Row> rows = {
        {"a folder", _folder},
        {"under a folder that cannot be made", "/proc/addon-catalogue-data/addon-catalogue.log"},
        {"a file of /proc", "/proc/version"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        EXPECT_NO_THROW(Log::SetFile(row.path));
        Log::Info("after the file");
        Log::Error("and another");
        // Two entries follow the bad path, yet only one error may say so: a complaint per entry
        // would raise the count.
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "is off"), 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, row.path.string()), 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "after the file"), 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "and another"), 1u);
    }
    // A good file afterwards is taken again.
    const fs::path file = _folder / "good.log";
    LogCapture log;
    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("back in a file");
    EXPECT_NE(ReadAll(file).find("back in a file"), std::string::npos);
    // The capture began before SetFile, so a count of 1 also shows that taking a good file logs
    // nothing.
    EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
}  // namespace engine::core
