// The gallery headless, driven only by its automation input: every kind of widget answers the
// real pointer path (taps, drags, the option list over everything), and the run ends with the
// script's exit code. No X server needed.

#include <gtest/gtest.h>

#include <cstdio>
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

// Runs the gallery headless on a script; gives its exit status.
int RunGallery(const fs::path& script, const fs::path& log) {
    // Paths are in single quotes so that spaces survive the shell. Both output streams go to the
    // log, which the tests read for error messages, and the empty input keeps the gallery off the
    // terminal.
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                          ADDON_GALLERY_PATH + "' --headless --automation '" + script.string() +
                          "' > '" + log.string() + "' 2>&1 < /dev/null";
    int status = std::system(command.c_str());
    // system returns a wait status, not an exit code. An abnormal end becomes -1, which no test
    // here expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps scripts, logs, dumps and screenshots in one folder that remains after the run, so a
// failure can be examined.
class GalleryHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(ADDON_E2E_ARTIFACTS_DIR) / "headless";
        fs::create_directories(folder);
    }
    fs::path Script(const std::string& name, const std::string& text) {
        fs::path path = folder / name;
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the gallery opens it.
        std::ofstream(path) << text;
        return path;
    }
    fs::path folder;
};

TEST_F(GalleryHeadlessTest, EveryKindOfWidgetAnswersTheAutomation) {
    fs::path controls = folder / "controls.json";
    fs::path scrolled = folder / "scrolled.json";
    fs::path shot = folder / "widgets.png";
    // Old dumps are removed so that a run that writes none cannot pass on results from an earlier
    // one.
    fs::remove(controls);
    fs::remove(scrolled);
    // Each wait-text confirms that the step before it took effect: two taps must give "Clicks: 2"
    // before the script goes on. The first dump is taken before the page is dragged, while the top
    // widgets are still in view.
    fs::path script = Script("widgets.txt",
                             "wait DemoButton\n"
                             "tap DemoButton\n"
                             "tap DemoButton\n"
                             "wait-text \"Clicks: 2\" 1\n"
                             "tap DisabledButton\n"  // not interactable: nothing happens
                             "tap DemoToggle\n"
                             "wait-text Off 1\n"
                             "drag DemoSlider 100 0\n"
                             "tap LanguageDropdown\n"
                             "wait-text Русский 2\n"  // the option list opened over the page
                             "tap-text Русский\n"
                             "wait-text \"Привет! Загрузка…\" 2\n"
                             "dump " +
                                 controls.string() +
                                 "\n"
                                 "drag Page 0 500\n"  // the page scrolls up to the scroll views
                                 "frames 120\n"
                                 "drag HorizontalScroll -300 0\n"
                                 "frames 90\n"
                                 "screenshot " +
                                 shot.string() +
                                 "\n"
                                 "dump " +
                                 scrolled.string() + "\nquit\n");
    fs::path log = folder / "widgets.log";
    ASSERT_EQ(RunGallery(script, log), 0) << ReadAll(log);

    // Indexing the map with a missing name inserts a null value, so the text comparisons below
    // then fail instead of crashing.
    std::map<std::string, nlohmann::json> objects = ObjectsByName(controls);
    EXPECT_EQ(objects["ClickCount"]["text"], "Clicks: 2");
    EXPECT_EQ(objects["DisabledButton"]["interactable"], false);
    EXPECT_EQ(objects["DemoToggle"]["isOn"], false);
    EXPECT_EQ(objects["ToggleState"]["text"], "Off");
    EXPECT_GT(objects["DemoSlider"]["value"].get<double>(), 0.7);
    EXPECT_EQ(objects["LanguageDropdown"]["value"], 1);
    // Choosing an option must also close the list, not only change the value.
    EXPECT_EQ(objects["LanguageDropdown"]["expanded"], false);
    // The long paragraph has to follow the language change too, not just the text the script
    // waited for.
    EXPECT_NE(objects["LongText"]["text"].get<std::string>().find("Этот абзац"), std::string::npos);

    objects = ObjectsByName(scrolled);
    // Stops here if the object is absent, because reading a number from the null value would
    // throw.
    ASSERT_TRUE(objects.contains("HorizontalScroll"));
    EXPECT_GT(objects["HorizontalScroll"]["normalizedPosition"]["x"].get<double>(), 0.05);
    EXPECT_FALSE(objects.contains("DemoButton"));  // scrolled out of the page's mask
    // A rough check that an image with some content was written; its pixels are not compared.
    EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST_F(GalleryHeadlessTest, AFailedWaitEndsTheRunWithItsLineAndANonZeroExit) {
    fs::path script = Script("failing.txt", "frames 2\nwait NoSuchWidget 0.5\nquit\n");
    fs::path log = folder / "failing.log";
    EXPECT_EQ(RunGallery(script, log), 1);
    std::string output = ReadAll(log);
    EXPECT_NE(output.find("line 2 'wait NoSuchWidget 0.5': no active, visible object named "
                          "'NoSuchWidget' appeared within 0.5 s"),
              std::string::npos)
        << output;
}

TEST_F(GalleryHeadlessTest, AMissingScriptIsAClearErrorBeforeAnyWindow) {
    // This script name is never created. The log is checked as well as the exit code, since a
    // nonzero code alone could come from some other failure.
    fs::path log = folder / "missing.log";
    EXPECT_NE(RunGallery(folder / "no-such-script.txt", log), 0);
    EXPECT_NE(ReadAll(log).find("cannot open automation file"), std::string::npos);
}

}  // namespace
