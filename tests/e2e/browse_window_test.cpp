// Browsing and downloading as a person meets it: the app in a real window on a virtual X server
// (Xvfb), the sample bucket served by nginx with the item files slowed down, and the road from
// the main menu through the list (scrolled down and back), an item's page and its ad to the
// open-mod page: the success line, then "open", which on a desktop that knows no application for
// the file shows the game-not-installed box (the system dialog, drawn inside the window above
// everything and dismissed with the keyboard's back key). Then a second item's download is cut by
// stopping nginx, and the connection-error box appears (dismissed with its button).
// Screenshots of the window and of the whole display stay in e2e-artifacts/browse/.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/app_window_fixture.h"
#include "e2e/e2e_support.h"

namespace {

using namespace e2e;

// The downloadable archives come at `archiveRate` (an nginx rate: "8k" lets a download show its
// progress, "1" holds it until the server stops).
std::string ArchiveLocation(const std::string& archiveRate) {
    return "    location ~ \\.(addonpack|worldpack|skinpack|shaderpack)$ { limit_rate " +
           archiveRate + "; }\n";
}

std::string KeepAlive(bool isKeepingConnections) {
    return std::string("  keepalive_timeout ") + (isKeepingConnections ? "75" : "0") + ";\n";
}

// The remote ends of the established loopback connections to the port (from /proc/net/tcp: the
// server's end has the port as its local address, state 01).
std::set<std::string> ConnectionsTo(int port) {
    std::set<std::string> remotes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", static_cast<unsigned>(port));
    while (std::getline(table, line)) {
        std::stringstream fields(line);
        std::string slot;
        std::string local;
        std::string remote;
        std::string state;
        fields >> slot >> local >> remote >> state;
        if (state == "01" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) {
            remotes.insert(remote);
        }
    }
    return remotes;
}

// A transfer that the server holds: a connection that stays open for a second (the holding
// server closes every other one after its answer).
bool WaitForHeldConnection(int port, std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    std::map<std::string, Clock::time_point> firstSeen;
    while (Clock::now() < deadline) {
        std::set<std::string> open = ConnectionsTo(port);
        for (const std::string& remote : open) {
            auto [seen, isNew] = firstSeen.emplace(remote, Clock::now());
            if (!isNew && Clock::now() - seen->second >= std::chrono::seconds(1)) {
                return true;
            }
        }
        std::erase_if(firstSeen, [&](const auto& entry) { return !open.contains(entry.first); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class BrowseWindowTest : public AppWindowFixture {
protected:
    BrowseWindowTest() : AppWindowFixture("browse") {}

    std::string X(const std::string& arguments) const {
        return Capture("DISPLAY=" + displayName + " timeout 20 " + xdotool->string() + " " +
                       arguments);
    }
    // The system dialog's message once it is up, from a dump written to `name`.
    std::optional<std::string> WaitForDialog(Child& app, const std::string& name) const {
        if (!app.Write("wait SystemDialogButton 20\nframes 20\nscreenshot " + At(name + ".png") +
                       "\ndump " + At(name + ".json") + "\n")) {
            return std::nullopt;
        }
        std::optional<nlohmann::json> dump =
            WaitForJson(At(name + ".json"), std::chrono::seconds(40));
        const nlohmann::json* message = dump ? FindObject(*dump, "SystemDialogMessage") : nullptr;
        if (message == nullptr) {
            return std::nullopt;
        }
        return (*message)["text"].get<std::string>();
    }
    std::string appWindow;
};

// Answers the download button's ad, whichever the item drew: the video question gets yes, a
// rewarded video runs past its reward (about five seconds), an interstitial is closed; with no
// ad ready the open-mod page is already there.
// The item page asks the server before the question, which a throttled server may take a few
// seconds to answer.
const char* const kThroughTheAd =
    "tap RewardButton\nframes 30\ntap-if YesButton 5\nframes 420\n"
    "tap-if \"Ad Close Button\" 3\nframes 10\ntap-if \"Ad Close Button\" 1\n"
    "wait OpenModPage 20\n";
// Leaving a page may bring an interstitial: closed when it comes. A tap in the very frame the ad
// appears can land before its layout, so a second try follows while the ad is still up.
const char* const kBack =
    "back\ntap-if \"Ad Close Button\" 4\nframes 10\ntap-if \"Ad Close Button\" 1\n";

TEST_F(BrowseWindowTest, ListItemDownloadOpenAndACutDownloadInARealWindow) {
#ifdef ADDON_APP_PATH
    ASSERT_TRUE(MakeBucket("--items 24")) << "the sample bucket was not made (see make.log)";
    int port = FreePort();
    ASSERT_GT(port, 0);
    auto startServer = [&](Child& server, const std::string& archiveRate,
                           bool isKeepingConnections) {
        return StartServer(server, port, KeepAlive(isKeepingConnections),
                           ArchiveLocation(archiveRate));
    };
    Child server;
    ASSERT_TRUE(startServer(server, "8k", true)) << "nginx did not start";
    Child display;
    ASSERT_TRUE(StartDisplay(display)) << "Xvfb did not report a display";

    // A desktop without the game: no application is registered for any file type.
    for (const char* xdg : {"xdg-data", "xdg-config"}) {
        fs::create_directories(folder / xdg);
    }
    Child app;
    ASSERT_TRUE(StartApp(app, port, {},
                         {"XDG_DATA_HOME=" + (folder / "xdg-data").string(),
                          "XDG_DATA_DIRS=" + (folder / "xdg-data").string(),
                          "XDG_CONFIG_HOME=" + (folder / "xdg-config").string(),
                          "XDG_CONFIG_DIRS=" + (folder / "xdg-config").string()}));
    auto at = [&](const std::string& name) { return At(name); };

    // The list, flung down (its top cards recycled) and back to the top.
    ASSERT_TRUE(app.Write(
        "wait AcceptButton 30\ntap AcceptButton\nwait ToAddonsButton 60\nframes 30\n"
        "tap ToAddonsButton\nwait AddonsListCard_0 20\nframes 60\nscreenshot " +
        at("1-list.png") + "\ndrag AddonsScrollRect 0 700\nframes 90\nscreenshot " +
        at("2-scrolled.png") + "\ndump " + at("2-scrolled.json") +
        "\ndrag AddonsScrollRect 0 -1400\nframes 60\ndrag AddonsScrollRect 0 -1400\nframes 90\n"
        "dump " +
        at("3-top.json") + "\n"));
    std::optional<nlohmann::json> scrolled =
        WaitForJson(at("2-scrolled.json"), std::chrono::seconds(90));
    ASSERT_TRUE(scrolled.has_value()) << "no list";
    EXPECT_EQ(FindObject(*scrolled, "AddonsListCard_0"), nullptr) << "the list did not scroll";
    std::optional<nlohmann::json> top = WaitForJson(at("3-top.json"), std::chrono::seconds(30));
    ASSERT_TRUE(top.has_value());
    EXPECT_NE(FindObject(*top, "AddonsListCard_0"), nullptr) << "the list did not come back";

    // The first item: its page, the ad, the download, the success line.
    ASSERT_TRUE(
        app.Write("tap AddonsListCard_0\nwait RewardButton 10\nwait Screenshot_0 10\n"
                  "frames 120\nscreenshot " +
                  at("4-item.png") + "\ndump " + at("4-item.json") + "\n" + kThroughTheAd +
                  "wait-text Downloaded! Open it in the game. 60\nframes 10\nscreenshot " +
                  at("5-downloaded.png") + "\ndump " + at("5-downloaded.json") +
                  "\ntap OpenAddonButton\nframes 30\n"));
    std::optional<nlohmann::json> item = WaitForJson(at("4-item.json"), std::chrono::seconds(60));
    ASSERT_TRUE(item.has_value()) << "no item page";
    EXPECT_NE(FindObject(*item, "Description_0"), nullptr);
    std::optional<nlohmann::json> downloaded =
        WaitForJson(at("5-downloaded.json"), std::chrono::seconds(120));
    ASSERT_TRUE(downloaded.has_value()) << "no success line";
    const nlohmann::json* open = FindObject(*downloaded, "OpenAddonButton");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)["interactable"], true);

    appWindow = FindAppWindow();
    ASSERT_FALSE(appWindow.empty()) << "xdotool found no app window";
    std::optional<std::string> notInstalled = WaitForDialog(app, "6-not-installed-box");
    ASSERT_TRUE(notInstalled.has_value()) << "no game-not-installed box";
    EXPECT_EQ(*notInstalled, "The game is not installed. Install the game to open this file.");
    // The keyboard's back key is the dialog's cancel button: the page below stays.
    X("key --window " + appWindow + " Escape");
    ASSERT_TRUE(app.Write("frames 30\ndump " + at("6-dismissed.json") + "\n"));
    std::optional<nlohmann::json> dismissed =
        WaitForJson(at("6-dismissed.json"), std::chrono::seconds(30));
    ASSERT_TRUE(dismissed.has_value());
    EXPECT_EQ(FindObject(*dismissed, "SystemDialogButton"), nullptr) << "the box stayed";
    EXPECT_NE(FindObject(*dismissed, "OpenAddonButton"), nullptr) << "the back key left the page";

    // The second item: its download held by the server, then cut by stopping it.
    server.Stop();
    Child holdingServer;
    ASSERT_TRUE(startServer(holdingServer, "1", false)) << "nginx did not start again";
    ASSERT_TRUE(app.Write(std::string(kBack) + kBack + "wait AddonsListCard_1 10\nframes 40\n" +
                          "tap AddonsListCard_1\nwait RewardButton 10\nframes 40\n" +
                          kThroughTheAd + "wait-text Downloading, please wait… 10\ndump " +
                          at("7-downloading.json") + "\nscreenshot " + at("7-downloading.png") +
                          "\n"));
    std::optional<nlohmann::json> downloading =
        WaitForJson(at("7-downloading.json"), std::chrono::seconds(120));
    ASSERT_TRUE(downloading.has_value()) << "the second download did not start";
    // Cut while the transfer is connected and held, not before it reached the server.
    ASSERT_TRUE(WaitForHeldConnection(port, std::chrono::seconds(15)))
        << "no transfer reached nginx";
    holdingServer.Stop();
    ASSERT_TRUE(app.Write("wait-text The download did not finish. 30\nframes 20\nscreenshot " +
                          at("8-cut.png") + "\ndump " + at("8-cut.json") + "\n"));
    std::optional<nlohmann::json> cut = WaitForJson(at("8-cut.json"), std::chrono::seconds(60));
    ASSERT_TRUE(cut.has_value()) << "no failure line after the cut";
    const nlohmann::json* openAfterCut = FindObject(*cut, "OpenAddonButton");
    ASSERT_NE(openAfterCut, nullptr);
    EXPECT_EQ((*openAfterCut)["interactable"], false);
    std::optional<std::string> connectionError = WaitForDialog(app, "9-connection-error-box");
    ASSERT_TRUE(connectionError.has_value()) << "no connection-error box";
    EXPECT_EQ(*connectionError,
              "No connection to the server. Check your internet connection and try again.");

    ASSERT_TRUE(app.Write("tap SystemDialogButton\nframes 10\nquit\n"));
    std::optional<int> status = app.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the app did not quit";
    EXPECT_EQ(*status, 0);
    for (const char* shot : {"1-list.png", "2-scrolled.png", "4-item.png", "5-downloaded.png",
                             "6-not-installed-box.png", "7-downloading.png", "8-cut.png",
                             "9-connection-error-box.png"}) {
        EXPECT_GT(fs::file_size(artifacts / shot), 1000u) << shot;
    }
    const std::string log = AppLog();
    for (const char* line :
         {"AddonsListPage entered the main stack", "AddonPage entered the main stack",
          "OpenModPage entered the main stack",
          "The game is not installed. Install the game to open this file.",
          "No connection to the server. Check your internet connection and try again."}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    // Each box once.
    EXPECT_EQ(log.find("The game is not installed."), log.rfind("The game is not installed."));
#endif
}

}  // namespace
