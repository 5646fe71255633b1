// The gallery as a person meets it: a real window on a real X server (Xvfb), a real mouse click
// from xdotool at the button's on-screen place taken from the gallery's own scene dump, and the
// changed click count read back from a second dump. Screenshots stay in e2e-artifacts/.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/e2e_support.h"

namespace {

using namespace e2e;

TEST(GalleryWindowTest, XdotoolClicksOnTheButtonAndTheLinkChangeWhatTheDumpShows) {
    std::optional<fs::path> xvfb = FindProgram("Xvfb");
    std::optional<fs::path> xdotool = FindProgram("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps installs them)";
    }
    fs::path artifacts = ADDON_E2E_ARTIFACTS_DIR;
    fs::create_directories(artifacts);
    fs::remove(artifacts / "before.json");
    fs::remove(artifacts / "after.json");

    // Xvfb picks a free display itself and writes its number to descriptor 3 once it accepts
    // connections.
    Child server;
    ASSERT_TRUE(server.Start(
        {xvfb->string(), "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
        false, 3));
    std::optional<std::string> display = server.ReadLine(std::chrono::seconds(30));
    ASSERT_TRUE(display.has_value()) << "Xvfb did not report a display";
    std::string displayName = ":" + *display;
    ::setenv("DISPLAY", displayName.c_str(), 1);

    Child gallery;
    ASSERT_TRUE(gallery.Start(
        {ADDON_GALLERY_PATH, "--window", "540x960", "--automation", "-"},
        {"DISPLAY=" + displayName, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, true));
    ASSERT_TRUE(gallery.Write("wait DemoButton 30\nframes 30\ndump " +
                              (artifacts / "before.json").string() + "\n"));
    std::optional<nlohmann::json> before =
        WaitForJson(artifacts / "before.json", std::chrono::seconds(60));
    ASSERT_TRUE(before.has_value()) << "the gallery wrote no first dump";
    const nlohmann::json* button = FindObject(*before, "DemoButton");
    const nlohmann::json* count = FindObject(*before, "ClickCount");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ((*count)["text"], "Clicks: 0");
    EXPECT_EQ((*button)["interactable"], true);

    // --sync waits for the window; the timeout keeps a window that never maps from hanging here.
    std::string window =
        Capture("timeout 30 " + xdotool->string() +
                " search --sync --onlyvisible --name '^Engine Gallery$' | head -1");
    ASSERT_FALSE(window.empty()) << "xdotool found no gallery window";
    int x = static_cast<int>((*button)["windowCenter"]["x"].get<double>());
    int y = static_cast<int>((*button)["windowCenter"]["y"].get<double>());
    std::string click = xdotool->string() + " mousemove --window " + window + " " +
                        std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;

    ASSERT_TRUE(gallery.Write("wait-text \"Clicks: 1\" 20\nframes 30\nscreenshot " +
                              (artifacts / "gallery-after-click.png").string() + "\ndump " +
                              (artifacts / "after.json").string() + "\n"));
    std::optional<nlohmann::json> after =
        WaitForJson(artifacts / "after.json", std::chrono::seconds(60));
    ASSERT_TRUE(after.has_value()) << "the gallery wrote no second dump (the click was not seen)";
    const nlohmann::json* counted = FindObject(*after, "ClickCount");
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ((*counted)["text"], "Clicks: 1");

    // The link inside the wrapped paragraph, clicked where the dump says it lies.
    const nlohmann::json* paragraph = FindObject(*after, "LongText");
    ASSERT_NE(paragraph, nullptr);
    ASSERT_TRUE(paragraph->contains("links")) << paragraph->dump();
    const nlohmann::json& link = (*paragraph)["links"][0];
    std::string linkClick =
        xdotool->string() + " mousemove --window " + window + " " +
        std::to_string(static_cast<int>(link["windowCenter"]["x"].get<double>())) + " " +
        std::to_string(static_cast<int>(link["windowCenter"]["y"].get<double>())) + " click 1";
    ASSERT_EQ(std::system(linkClick.c_str()), 0) << linkClick;
    fs::remove(artifacts / "link.json");
    ASSERT_TRUE(gallery.Write("wait-text \"Link tapped: about\" 20\ndump " +
                              (artifacts / "link.json").string() + "\n"));
    ASSERT_TRUE(WaitForJson(artifacts / "link.json", std::chrono::seconds(60)).has_value())
        << "the link click was not seen";

    // A screenshot of the window as the X server shows it, beside the gallery's own one.
    if (std::optional<fs::path> import = FindProgram("import")) {
        std::string shot = import->string() + " -window " + window + " " +
                           (artifacts / "gallery-window.png").string();
        EXPECT_EQ(std::system(shot.c_str()), 0) << shot;
    }
    EXPECT_GT(fs::file_size(artifacts / "gallery-after-click.png"), 1000u);

    ASSERT_TRUE(gallery.Write("quit\n"));
    gallery.CloseInput();
    std::optional<int> status = gallery.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the gallery did not quit";
    EXPECT_EQ(*status, 0);
}

}  // namespace
