/*
 * Checks that Analytics writes each report as one JSON line to the file given to SetFile, and that
 * AnalyticsCapture holds the same reports as objects. The fixture gives each test a file in a
 * folder of its own. The tests send reports, then read the file back with ReadLines or look into
 * the capture. The last test calls the string escaping directly and needs no file.
 */
#include "engine/core/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"

namespace engine::core {
namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id, the seed and the fixture's address go into the name, so that test
        // processes running side by side do not share a folder.
        _folder = std::filesystem::temp_directory_path() /
                  ("analytics-test-" + std::to_string(::getpid()) + "-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   std::to_string(reinterpret_cast<uintptr_t>(this)));
        // The test does not create "data" or the folder above it, so lines can only turn up here
        // if Analytics makes the missing folders.
        _file = _folder / "data" / "analytics.jsonl";
        Analytics::SetFile(_file);
    }
    void TearDown() override {
        // Drop the path before deleting the folder, so that a later report does not go to this
        // test's file.
        Analytics::SetFile({});
        std::filesystem::remove_all(_folder);
    }

    std::filesystem::path _folder;
    std::filesystem::path _file;
};

TEST_F(AnalyticsTest, EachReportIsOneJsonLineInTheFileAndNotInTheLog) {
    LogCapture log;
    AnalyticsCapture capture;
    Analytics::ReportUnhandledException(
        std::make_exception_ptr(std::runtime_error("Win32 IO returned 997")));
    Analytics::ReportUnhandledException(OperationCanceledError());
    Analytics::ReportError("Disk \"full\"", "at Save\nat Load");

    // The file is read straight after the calls, with no flush or wait: a report must have reached
    // it by the time the call returns.
    auto lines = ReadLines(_file);
    ASSERT_EQ(lines.size(), 3u);
    // The time differs on every run, so it is matched by shape only: UTC with three digits of
    // milliseconds. It is the last field, hence the closing brace in the pattern.
    const std::string time = R"("time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"\})";
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(\{"kind":"unhandled_exception","type":"std::runtime_error",)"
                             R"("message":"Win32 IO returned 997",)" +
                             time)))
        << lines[0];
    EXPECT_TRUE(std::regex_match(
        lines[1],
        std::regex(
            R"(\{"kind":"unhandled_exception","type":"engine::core::OperationCanceledError",)"
            R"("message":"The operation was canceled.",)" +
            time)))
        << lines[1];
    // In the pattern, \\n stands for a backslash followed by the letter n. The line break in the
    // stack trace must be escaped like this, or one report would take up two lines.
    EXPECT_TRUE(
        std::regex_match(lines[2], std::regex(R"(\{"kind":"error","condition":"Disk \\"full\\"",)"
                                              R"("stack_trace":"at Save\\nat Load",)" +
                                              time)))
        << lines[2];
    EXPECT_EQ(log.Count(), 0u);

    ASSERT_EQ(capture.Count(), 3u);
    EXPECT_EQ(capture.Count("unhandled_exception"), 2u);
    auto reports = capture.Reports();
    EXPECT_EQ(reports[0].message, "Win32 IO returned 997");
    EXPECT_EQ(reports[2].kind, "error");
    EXPECT_EQ(reports[2].condition, "Disk \"full\"");
}

TEST_F(AnalyticsTest, ReportsFromManyThreadsAreWholeLines) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                // The 200 extra characters make each line long, which gives unsynchronised writes
                // more room to mix. Four threads with 25 reports each must give exactly 100 lines.
                Analytics::ReportError("thread " + std::to_string(t), std::string(200, 'x'));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    auto lines = ReadLines(_file);
    ASSERT_EQ(lines.size(), 100u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
    }
}

TEST_F(AnalyticsTest, ANonStandardExceptionIsStillReported) {
    AnalyticsCapture capture;
    // An int has no what(), so the message falls back to a fixed text while the type is still
    // named.
    Analytics::ReportUnhandledException(std::make_exception_ptr(42));
    // Rethrowing a null exception_ptr is undefined behaviour, so this case has to be recognised
    // before the exception is examined.
    Analytics::ReportUnhandledException(std::exception_ptr());
    auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].type, "int");
    EXPECT_EQ(reports[0].message, "unknown exception");
    EXPECT_EQ(reports[1].message, "no exception");
}

TEST(AnalyticsJsonTest, StringsAreEscapedAndKeptValidUtf8) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"quote \" and backslash \\", R"("quote \" and backslash \\")"},
        {"tab\tline\nreturn\r", R"("tab\tline\nreturn\r")"},
        {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
        {"Привет, ação", "\"Привет, ação\""},
        {"emoji \xF0\x9F\x98\x80", "\"emoji \xF0\x9F\x98\x80\""},
        {"bad \xFF byte", R"("bad \ufffd byte")"},
        {"cut \xD0", R"("cut \ufffd")"},
        {"overlong \xC0\xAF", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xED\xA0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Analytics::JsonString(c.text), c.json);
    }
}

}  // namespace
}  // namespace engine::core
