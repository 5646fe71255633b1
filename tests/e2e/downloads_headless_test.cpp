// The Downloads page in the real app, headless, on the sample bucket served by nginx, at three
// window shapes: empty first, then after the first card's item is downloaded through its page
// (the list shows its badge on the way back), with that item. Ads are off, so nothing covers the
// pages. The screenshots and scene dumps stay in e2e-artifacts/downloads/.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/app_window_fixture.h"
#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ObjectsByName;
using e2e::ReadAll;

// Whether the object is drawn whole inside the screen.
bool IsOnScreen(const nlohmann::json& object, double screenWidth, double screenHeight) {
    const nlohmann::json& rect = object["rect"];
    const double x = rect["x"].get<double>();
    const double y = rect["y"].get<double>();
    return x >= -0.5 && y >= -0.5 && x + rect["width"].get<double>() <= screenWidth + 0.5 &&
           y + rect["height"].get<double>() <= screenHeight + 0.5 &&
           rect["height"].get<double>() > 1;
}

class DownloadsHeadlessTest : public e2e::AppWindowFixture {
protected:
    DownloadsHeadlessTest() : AppWindowFixture("downloads") {}
};

TEST_F(DownloadsHeadlessTest, ThePageEmptyAndWithADownloadedItemAtThreeWindowShapes) {
#ifdef ADDON_APP_PATH
    ASSERT_TRUE(MakeBucket()) << "the sample bucket was not made (see make.log)";
    const int port = e2e::FreePort();
    ASSERT_GT(port, 0);
    e2e::Child server;
    ASSERT_TRUE(StartServer(server, port, "", "")) << "nginx did not start";
    const fs::path shots = artifacts;
    const fs::path ads = shots / "ads-off.json";
    std::ofstream(ads) << R"({"isTestAds": true, "interAdCoolDown": 0, "videoAdCoolDown": 0,
        "admobSettingParameters": {"isEnabled": false, "admobKeys": {}},
        "tesselAdsSettingParameters": {"isEnabled": false, "gameId": "5512347"}})";
    for (const std::string size : {"540x960", "540x720", "1280x720"}) {
        SCOPED_TRACE(size);
        auto at = [&](const std::string& name) { return (shots / (size + "-" + name)).string(); };
        const std::string script =
            "tap-if AcceptButton 10\n"
            "wait ToDownloadsButton 20\n"
            "tap ToDownloadsButton\n"
            "wait ClearCacheButton 20\n"
            "frames 60\n"
            "screenshot " +
            at("1-empty.png") +
            "\n"
            "dump " +
            at("empty.json") +
            "\n"
            "back\n"
            "wait ToAddonsButton 20\n"
            "frames 40\n"
            "tap ToAddonsButton\n"
            "wait AddonsListCard_0 20\n"
            "frames 40\n"
            "tap AddonsListCard_0\n"
            "wait RewardButton 20\n"
            "frames 40\n"
            "tap RewardButton\n"
            "tap-if YesButton 3\n"
            // Once more if the box is still there: on a busy machine the first tap, made in
            // the box's first frames, was once lost.
            "tap-if YesButton 1\n"
            "wait-text \"Downloaded! Open it in the game.\" 30\n"
            "frames 20\n"
            "back\n"
            "frames 40\n"
            "back\n"
            "wait AddonsListCard_0 20\n"
            "frames 40\n"
            "screenshot " +
            at("2-list-badge.png") +
            "\n"
            "dump " +
            at("list.json") +
            "\n"
            "back\n"
            "wait ToDownloadsButton 20\n"
            "frames 40\n"
            "tap ToDownloadsButton\n"
            "wait DownloadRow_0 20\n"
            "frames 90\n"
            "screenshot " +
            at("3-downloads.png") +
            "\n"
            "dump " +
            at("downloads.json") +
            "\n"
            "quit\n";
        const fs::path scriptPath = shots / (size + "-script.txt");
        std::ofstream(scriptPath) << script;
        const fs::path output = shots / (size + "-output.txt");
        const fs::path run = folder / size;
        const std::string command =
            std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + ADDON_APP_PATH +
            "' --headless --seed 2 --window " + size +
            " --bucket-url http://127.0.0.1:" + std::to_string(port) + " --assets-dir '" +
            ADDON_APP_ASSETS_DIR + "' --ads-settings '" + ads.string() + "' --data-dir '" +
            (run / "data").string() + "' --cache-dir '" + (run / "cache").string() +
            "' --automation '" + scriptPath.string() + "' > '" + output.string() +
            "' 2>&1 < /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << ReadAll(output);
        ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);

        const double width = std::stod(size.substr(0, size.find('x')));
        const double height = std::stod(size.substr(size.find('x') + 1));
        std::map<std::string, nlohmann::json> empty = ObjectsByName(at("empty.json"));
        // The dump holds the shown objects only.
        EXPECT_TRUE(empty.contains("EmptyText"));
        EXPECT_FALSE(empty.contains("DownloadRow_0"));
        EXPECT_TRUE(IsOnScreen(empty["ClearCacheButton"], width, height))
            << "the clear button of an empty page shows whole";
        // The list shows the badge on the first card at once.
        std::map<std::string, nlohmann::json> list = ObjectsByName(at("list.json"));
        EXPECT_TRUE(list.contains("DownloadedBadge"));

        std::map<std::string, nlohmann::json> page = ObjectsByName(at("downloads.json"));
        ASSERT_TRUE(page.contains("DownloadRow_0"));
        EXPECT_FALSE(page.contains("EmptyText"));
        for (const char* control : {"DownloadRow_0", "DeleteDownloadButton"}) {
            EXPECT_TRUE(IsOnScreen(page[control], width, height)) << control;
        }
        for (const char* shot : {"1-empty.png", "2-list-badge.png", "3-downloads.png"}) {
            EXPECT_GT(fs::file_size(at(shot)), 1000u) << shot;
        }
    }
#endif
}

}  // namespace
