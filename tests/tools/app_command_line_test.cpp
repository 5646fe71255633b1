// The app's program as a user starts it: its usage, settings files it cannot use (which must
// stop the start with the file and the reason instead of opening an empty window), and the
// signals that end a run.
#include <gtest/gtest.h>

#include <signal.h>
#include <fstream>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tool_process.h"

namespace tools_tests {
namespace {

namespace fs = std::filesystem;

std::string AppPath() {
    return (BuildDir() / "addon-catalogue").string();
}

TEST(AppCommandLineTest, HelpAndUnknownOptions) {
    const ToolResult help = RunTool({AppPath(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: addon-catalogue"), std::string::npos);
    EXPECT_NE(help.out.find("--bucket-url"), std::string::npos);

    const ToolResult unknown = RunTool({AppPath(), "--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown option '--bogus'"), std::string::npos) << unknown.err;

    for (const char* limit : {"0", "-5", "12MB", "1000001"}) {
        const ToolResult bad = RunTool({AppPath(), "--cache-limit", limit});
        EXPECT_EQ(bad.exitCode, 2) << limit;
        EXPECT_NE(bad.err.find("--cache-limit takes megabytes"), std::string::npos) << bad.err;
    }
}

TEST(AppCommandLineTest, ABrokenSettingsFileStopsTheStartNamingTheFile) {
    TempDir folder;
    const fs::path assets = folder.Path() / "assets";
    fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
    const fs::path animations = assets / "settings" / "animations.json";
    WriteAll(animations, "{\"SimplePage\": {\"kind\": \"AnchoredPosition\", \"show\": ");
    const fs::path ads = folder.Path() / "ads.json";
    WriteAll(ads, "not json");

    struct Case {
        const char* what;
        std::vector<std::string> options;
        fs::path file;
    };
    const std::vector<Case> cases = {
        {"page animations", {"--assets-dir", assets.string()}, animations},
        {"ad settings", {"--ads-settings", ads.string()}, ads},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Without the check the app would run on, headless, until interrupted.
        std::vector<std::string> argv = {"/usr/bin/timeout", "30",
                                         AppPath(),          "--headless",
                                         "--data-dir",       (folder.Path() / "data").string(),
                                         "--cache-dir",      (folder.Path() / "cache").string()};
        argv.insert(argv.end(), broken.options.begin(), broken.options.end());
        const ToolResult result = RunTool(argv);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("addon-catalogue: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(broken.file.string()), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("not valid JSON"), std::string::npos) << result.err;
    }
}

// A signing key that is not one stops the start, naming where it came from: the command line
// (a usage error) or the packaged setting (the file and the key's place).
TEST(AppCommandLineTest, ABadBucketKeyStopsTheStartNamingItsSource) {
    TempDir folder;
    const fs::path assets = folder.Path() / "assets";
    fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
    const std::vector<std::string> run = {"/usr/bin/timeout", "30",
                                          AppPath(),          "--headless",
                                          "--data-dir",       (folder.Path() / "data").string(),
                                          "--cache-dir",      (folder.Path() / "cache").string(),
                                          "--assets-dir",     assets.string()};
    std::vector<std::string> option = run;
    option.insert(option.end(), {"--bucket-key", "RWQnotakey"});
    const ToolResult given = RunTool(option);
    EXPECT_EQ(given.exitCode, 2);
    EXPECT_NE(given.err.find("--bucket-key 'RWQnotakey': not a minisign public key"),
              std::string::npos)
        << given.err;

    const fs::path settings = assets / "settings" / "bucket.json";
    WriteAll(settings, R"({"BucketURL": "http://127.0.0.1:9", "PublicKeys": ["RWQ="]})");
    const ToolResult packaged = RunTool(run);
    EXPECT_EQ(packaged.exitCode, 1);
    EXPECT_NE(packaged.err.find(settings.string()), std::string::npos) << packaged.err;
    EXPECT_NE(packaged.err.find("member PublicKeys[0]: not a minisign public key"),
              std::string::npos)
        << packaged.err;
}

// Asked for a window where no display server runs, the app says so at once instead of running
// with no window; headless it needs none.
TEST(AppCommandLineTest, AWindowWithoutADisplayEndsAtOnceSayingWhy) {
    TempDir folder;
    const std::vector<std::string> noDisplay = {"/usr/bin/env",
                                                "-u",
                                                "DISPLAY",
                                                "-u",
                                                "WAYLAND_DISPLAY",
                                                "-u",
                                                "SDL_VIDEODRIVER",
                                                "/usr/bin/timeout",
                                                "20",
                                                AppPath(),
                                                "--packaged",
                                                "--data-dir",
                                                (folder.Path() / "data").string(),
                                                "--cache-dir",
                                                (folder.Path() / "cache").string()};
    const ToolResult window = RunTool(noDisplay);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_NE(window.err.find("no display: run it in a desktop session, or with --headless"),
              std::string::npos)
        << window.err;

    const fs::path script = folder.Path() / "script.txt";
    std::ofstream(script) << "frames 3\nquit\n";
    std::vector<std::string> headless = noDisplay;
    headless.insert(headless.end(), {"--headless", "--automation", script.string()});
    const ToolResult run = RunTool(headless);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A headless run without a script goes on until it is told to stop, and then ends cleanly.
TEST(AppCommandLineTest, AHeadlessRunEndsCleanlyOnInterruptOrTermination) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir folder;
        const fs::path log = folder.Path() / "app.log";
        ChildProcess app({"/usr/bin/timeout", "-k", "5", "20", AppPath(), "--headless",
                          "--packaged", "--data-dir", (folder.Path() / "data").string(),
                          "--cache-dir", (folder.Path() / "cache").string(), "--log-file",
                          log.string()});
        // The signal handlers are in place once the host has said it is running.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline &&
               (!fs::exists(log) ||
                ReadAll(log).find("running until interrupted") == std::string::npos)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(ReadAll(log).find("running until interrupted"), std::string::npos);
        // The signal goes to the app, not to the timeout that guards the test.
        const std::string pid = std::to_string(app.Pid());
        ASSERT_EQ(std::system(("pkill -" + std::to_string(signal) + " -P " + pid).c_str()), 0);
        const ToolResult result = app.Finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
}

}  // namespace
}  // namespace tools_tests
