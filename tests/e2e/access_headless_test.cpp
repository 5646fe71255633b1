// The screenshot viewer and the keyboard in the real app, headless, driven by its automation
// input on the packaged catalogue: an item's screenshot opened full screen, zoomed by a double
// tap and by the + key, turned to the next picture, and closed with Escape; then the item's page
// walked with the keyboard. The seed fixes the list's shuffle: its first card is an item with two
// pictures. The screenshots stay in e2e-artifacts/access/.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ObjectsByName;
using e2e::ReadAll;

#ifdef ADDON_APP_PATH
TEST(AccessHeadlessTest, TheViewerZoomsAPictureAndTheKeyboardWalksThePage) {
    const fs::path folder = fs::path(ADDON_E2E_ARTIFACTS_DIR) / "access";
    // Only this run's own state: the folder holds other runs' screenshots too.
    for (const char* own : {"data", "cache"}) {
        fs::remove_all(folder / own);
    }
    fs::create_directories(folder);
    auto at = [&](const std::string& name) { return (folder / name).string(); };
    const std::string script =
        "tap-if AcceptButton 10\n"
        "wait ToAddonsButton 20\n"
        "tap ToAddonsButton\n"
        "wait AddonsListCard_0 20\n"
        "frames 30\n"
        "tap AddonsListCard_0\n"
        "wait Screenshot_0 20\n"
        "frames 60\n"
        "tap Screenshot_0\n"
        "wait ViewerPicture 20\n"
        "frames 40\n"
        "screenshot " +
        at("1-viewer.png") +
        "\n"
        "dump " +
        at("fitted.json") +
        "\n"
        // Two taps in quick succession: 2× around the tap.
        "tap ViewerViewport\n"
        "tap ViewerViewport\n"
        "frames 5\n"
        "dump " +
        at("double-tap.json") +
        "\n"
        "screenshot " +
        at("2-viewer-zoomed-2x.png") +
        "\n"
        // + zooms on around the pointer (still where the taps were).
        "key Plus\nkey Plus\nkey Plus\n"
        "frames 5\n"
        "dump " +
        at("plus.json") +
        "\n"
        "screenshot " +
        at("3-viewer-zoomed-plus.png") +
        "\n"
        // Zoomed, a drag pans the picture.
        "drag ViewerViewport 200 -150\n"
        "frames 5\n"
        "screenshot " +
        at("4-viewer-zoomed-panned.png") +
        "\n"
        "key Right\n"
        "frames 20\n"
        "dump " +
        at("next.json") +
        "\n"
        "screenshot " +
        at("5-viewer-next-picture.png") +
        "\n"
        "key Escape\n"
        "frames 40\n"
        "key Tab\nkey Tab\n"
        "frames 5\n"
        "dump " +
        at("page.json") +
        "\n"
        "screenshot " +
        at("6-page-focus-ring.png") +
        "\n"
        "quit\n";
    const fs::path scriptPath = folder / "script.txt";
    std::ofstream(scriptPath) << script;
    const fs::path output = folder / "output.txt";
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + ADDON_APP_PATH +
        "' --headless --packaged --seed 2 --assets-dir '" + ADDON_APP_ASSETS_DIR +
        "' --data-dir '" + (folder / "data").string() + "' --cache-dir '" +
        (folder / "cache").string() + "' --automation '" + scriptPath.string() + "' > '" +
        output.string() + "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << ReadAll(output);
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);

    // Upright, a 16:9 picture fits the width; its height tells the zoom until it fills the
    // view (the dump clips rectangles to the screen).
    auto rect = [&](const std::string& dump, const char* name) {
        return ObjectsByName(folder / dump)[name]["rect"];
    };
    const double viewWidth = rect("fitted.json", "ViewerViewport")["width"].get<double>();
    const double viewHeight = rect("fitted.json", "ViewerViewport")["height"].get<double>();
    const double fitted = rect("fitted.json", "ViewerPicture")["height"].get<double>();
    EXPECT_NEAR(rect("fitted.json", "ViewerPicture")["width"].get<double>(), viewWidth, 1);
    EXPECT_NEAR(fitted, viewWidth * 9 / 16, 2);
    EXPECT_NEAR(rect("double-tap.json", "ViewerPicture")["height"].get<double>(), 2 * fitted, 2);
    // 2 × 1.25³ ≈ 3.9: taller than the view, so it fills it.
    EXPECT_NEAR(rect("plus.json", "ViewerPicture")["height"].get<double>(), viewHeight, 2);
    EXPECT_TRUE(ObjectsByName(folder / "next.json").contains("ViewerDot_1"));
    // The viewer sorts above every page and below the banner strip.
    std::map<std::string, nlohmann::json> shown = ObjectsByName(folder / "fitted.json");
    const int viewerOrder = shown["ViewerViewport"]["sortingOrder"].get<int>();
    EXPECT_GT(viewerOrder, shown["RewardButton"]["sortingOrder"].get<int>());
    EXPECT_LT(viewerOrder, shown["Banner Ad"]["sortingOrder"].get<int>());
    // Back on the item's page the keyboard shows its ring.
    EXPECT_TRUE(ObjectsByName(folder / "page.json").contains("FocusRing"));
    for (const char* shot : {"2-viewer-zoomed-2x.png", "3-viewer-zoomed-plus.png"}) {
        EXPECT_GT(fs::file_size(folder / shot), 1000u) << shot;
    }
}
#endif

}  // namespace
