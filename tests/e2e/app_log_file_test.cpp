// The app with a log file it cannot open: it must run on, logging to standard error, instead of
// ending on the log library's exception. Headless, driven by an automation script; no X server.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadAll;

#ifdef ADDON_APP_PATH
TEST(AppLogFileTest, AnUnwritableLogFileLeavesTheLogOnStandardErrorAndTheAppRuns) {
    const fs::path folder = fs::path(ADDON_E2E_ARTIFACTS_DIR) / "log-file";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "quit.txt";
    std::ofstream(script) << "frames 3\nquit\n";
    struct Row {
        const char* name;
        std::string options;
    };
    // Root writes anywhere a mode allows: /proc stands for a read-only data folder.
    const std::vector<Row> rows = {
        {"a folder named by --log-file",
         "--data-dir '" + (folder / "data").string() + "' --log-file '" + folder.string() + "'"},
        {"a data folder that cannot be written", "--data-dir /proc/addon-catalogue-data"},
        {"a file of /proc",
         "--data-dir '" + (folder / "data").string() + "' --log-file /proc/version"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path output = folder / "output.txt";
        const std::string command =
            std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + ADDON_APP_PATH +
            "' --headless --automation '" + script.string() + "' --assets-dir '" +
            ADDON_APP_ASSETS_DIR + "' --cache-dir '" + (folder / "cache").string() +
            "' --bucket-url http://127.0.0.1:9 " + row.options + " > '" + output.string() +
            "' 2>&1 < /dev/null";
        const int status = std::system(command.c_str());
        const std::string text = ReadAll(output);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        EXPECT_EQ(WEXITSTATUS(status), 0) << text;
        EXPECT_NE(text.find("is off"), std::string::npos) << text;
        EXPECT_NE(text.find("automation: quit"), std::string::npos) << text;
        EXPECT_EQ(text.find("terminate called"), std::string::npos) << text;
    }
}
#endif

}  // namespace
