// Larger text and the light theme in the real app, headless, on the packaged catalogue. The app
// starts as a user left it at 150 % text, in each language (Russian has the longest texts): every
// page is visited and dumped, and no label's text may run out of its rectangle, nor any label or
// control overlap another on its page. Then the theme is switched to light and the text back to
// 100 % in the menu. The menu at 150 % and the light list stay as screenshots in
// e2e-artifacts/access/, named after the window size.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadAll;

// The stored settings as a run before this one left them (the app's own settings file).
void StoreSettings(const fs::path& dataDir, const std::vector<std::pair<const char*, int>>& keys) {
    fs::create_directories(dataDir);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "settings.sqlite").c_str(), &database), SQLITE_OK);
    std::string sql = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value);";
    for (const auto& [key, value] : keys) {
        sql += "INSERT INTO settings VALUES('" + std::string(key) + "', " + std::to_string(value) +
               ");";
    }
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
}

struct Box {
    double x, y, width, height;
};

Box BoxOf(const nlohmann::json& rect) {
    return {rect["x"].get<double>(), rect["y"].get<double>(), rect["width"].get<double>(),
            rect["height"].get<double>()};
}

// More than a pixel of common area both ways.
bool Overlap(const Box& a, const Box& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 1 &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 1;
}

bool IsControl(const nlohmann::json& object) {
    for (const nlohmann::json& component : object["components"]) {
        if (component == "Button" || component == "Dropdown" || component == "Toggle") {
            return true;
        }
    }
    return false;
}

// What is wrong with the dump's labels and controls, one line each; empty when nothing is.
// A label's text may reach past its width by a few pixels of glyph overhang, not its height
// by more than rounding. Labels and controls that are drawn (not clipped away) must not
// overlap unless one holds the other or they are on different canvases or layers (a popup over
// its page); full-screen backdrops are left out.
std::vector<std::string> LayoutFaults(const nlohmann::json& dump) {
    std::vector<std::string> faults;
    const double screenWidth = dump["screen"]["width"].get<double>();
    const double screenHeight = dump["screen"]["height"].get<double>();
    std::vector<const nlohmann::json*> shown;
    for (const nlohmann::json& object : dump["objects"]) {
        const Box box = BoxOf(object["rect"]);
        if (box.width <= 0 || box.height <= 0 ||
            (box.width >= screenWidth && box.height >= screenHeight - 1)) {
            continue;
        }
        const bool isLabel = object.contains("text") && !object["text"].get<std::string>().empty();
        if (isLabel && object.contains("textSize")) {
            const auto& size = object["textSize"];
            const auto& room = object["textBox"];
            if (size["x"].get<double>() > room["x"].get<double>() + 3 ||
                size["y"].get<double>() > room["y"].get<double>() + 1) {
                faults.push_back("text runs out of " + object["path"].get<std::string>() + ": " +
                                 size.dump() + " in " + room.dump());
            }
        }
        if (isLabel || IsControl(object)) {
            shown.push_back(&object);
        }
    }
    auto isInside = [](const std::string& inner, const std::string& outer) {
        return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
               inner[outer.size()] == '/';
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const nlohmann::json& a = *shown[i];
            const nlohmann::json& b = *shown[j];
            const std::string pathA = a["path"];
            const std::string pathB = b["path"];
            if (a["canvas"] != b["canvas"] || a["sortingOrder"] != b["sortingOrder"] ||
                isInside(pathA, pathB) || isInside(pathB, pathA)) {
                continue;
            }
            if (Overlap(BoxOf(a["rect"]), BoxOf(b["rect"]))) {
                faults.push_back(pathA + " overlaps " + pathB);
            }
        }
    }
    return faults;
}

#ifdef ADDON_APP_PATH
// A language as the menu shows it: its stored number and the texts the script taps and reads.
struct Language {
    const char* name;
    int stored;
    const char* shadersOption;
    const char* lightOption;
    const char* catalogueButton;
};

constexpr Language kLanguages[] = {
    {"russian", 30, "Шейдеры", "Светлая", "Открыть каталог"},
    {"english", 10, "Shaders", "Light", "Browse the catalogue"},
    {"portuguese", 28, "Shaders", "Claro", "Explorar o catálogo"},
    {"spanish", 34, "Shaders", "Claro", "Explorar el catálogo"},
};

// Each language on an upright phone and, Russian (the longest texts), on a short window too;
// the screenshots are named after the size and language.
class AppearanceHeadlessTest
    : public ::testing::TestWithParam<std::pair<const char*, const Language*>> {};

TEST_P(AppearanceHeadlessTest, EveryPageAt150PercentKeepsItsTextsWholeAndApart) {
    const std::string size = GetParam().first;
    const Language& language = *GetParam().second;
    const fs::path folder = fs::path(ADDON_E2E_ARTIFACTS_DIR) / "access";
    const std::string runName = size + "-" + language.name;
    const fs::path run = folder / ("text-and-theme-" + runName);
    fs::remove_all(run);
    fs::create_directories(run);
    // The language at 150 %, dark.
    StoreSettings(run / "data", {{"Language", language.stored}, {"TextSize", 150}});
    auto dump = [&](const std::string& name) { return "dump " + (run / name).string() + "\n"; };
    auto shot = [&](const std::string& name) {
        return "screenshot " + (folder / (runName + "-" + name)).string() + "\n";
    };
    const std::string closeAd = "tap-if \"Ad Close Button\" 4\nframes 10\n";
    // Each page, and what must be on it (so that a dump of the wrong page cannot pass).
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"consent", "ConsentPage"},
        {"consent-settings", "TogglesView"},
        {"menu", "MainMenuPage"},
        {"instruction-options", "InstructionDropdown"},
        {"short-instruction", "ShortInstructionPage"},
        {"long-instruction", "LongInstructionPage"},
        {"menu-end", "ThemeDropdown"},
        {"privacy-policy", "PrivacyPolicyPage"},
        {"list", "AddonsListPage"},
        {"item", "AddonPage"},
        {"versions", "MessageBox"},
        {"viewer", "ScreenshotViewer"},
    };
    const std::string script =
        "wait AcceptButton 30\nframes 40\n" + dump("consent.json") +
        "tap SettingsButton\nwait TogglesView 10\nframes 40\n" + dump("consent-settings.json") +
        "tap AcceptButton\nwait ToAddonsButton 60\nframes 60\n" + dump("menu.json") +
        shot("menu-150.png") + "tap InstructionDropdown\nframes 30\n" +
        dump("instruction-options.json") + "tap-text " + language.shadersOption +
        "\nwait OnLongInstructionButton 10\nframes 40\n" + dump("short-instruction.json") +
        "tap OnLongInstructionButton\nframes 40\n" + dump("long-instruction.json") +
        "back\nframes 30\nback\nframes 30\n" + closeAd +
        "wait ToAddonsButton 20\nframes 60\ndrag PageScrollRect 0 900\nframes 40\n" +
        dump("menu-end.json") + shot("menu-150-end.png") +
        "tap ToPrivacyPolicyButton\nframes 40\n" + dump("privacy-policy.json") +
        "back\nframes 30\n" + closeAd +
        "wait ThemeDropdown 20\nframes 30\ndrag PageScrollRect 0 -900\nframes 40\n"
        "tap ToAddonsButton\nwait AddonsListCard_0 20\nframes 40\n" +
        dump("list.json") + "tap AddonsListCard_0\nwait Screenshot_0 20\nframes 60\n" +
        dump("item.json") + "tap SupportedVersionsButton\nwait OkButton 10\nframes 40\n" +
        dump("versions.json") +
        "tap OkButton\nframes 30\ntap Screenshot_0\nwait ViewerPicture 20\nframes 40\n" +
        dump("viewer.json") +
        // Back to the menu, the light theme at 100 %, and the list in it.
        "key Escape\nframes 30\nback\nframes 30\n" + closeAd + "back\nframes 30\n" + closeAd +
        "wait ToAddonsButton 20\nframes 60\ndrag PageScrollRect 0 900\nframes 40\n"
        "tap ThemeDropdown\nframes 20\ntap-text " +
        language.lightOption +
        "\nframes 20\ntap TextSizeDropdown\nframes 20\ntap-text 100 %\nframes 30\n" +
        shot("menu-light.png") +
        "drag PageScrollRect 0 -900\nframes 40\ntap ToAddonsButton\nwait AddonsListCard_0 20\n"
        "frames 60\n" +
        dump("list-light.json") + shot("list-light.png") + "quit\n";
    const fs::path scriptPath = run / "script.txt";
    std::ofstream(scriptPath) << script;
    const fs::path output = run / "output.txt";
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + ADDON_APP_PATH +
        "' --headless --window " + size + " --packaged --seed 2 --assets-dir '" +
        ADDON_APP_ASSETS_DIR + "' --data-dir '" + (run / "data").string() + "' --cache-dir '" +
        (run / "cache").string() + "' --automation '" + scriptPath.string() + "' > '" +
        output.string() + "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << ReadAll(output);
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);

    for (const auto& [page, mark] : pages) {
        SCOPED_TRACE(page);
        std::ifstream file(run / (page + ".json"));
        const nlohmann::json shown = nlohmann::json::parse(file);
        ASSERT_NE(e2e::FindObject(shown, mark), nullptr) << mark << " is not shown";
        for (const std::string& fault : LayoutFaults(shown)) {
            ADD_FAILURE() << fault;
        }
    }
    // The stored 150 % was applied: the addons button's 176 units are 132 px on a 540 px wide
    // window (half a pixel a unit), and its caption is in Russian.
    std::ifstream menuFile(run / "menu.json");
    const nlohmann::json menu = nlohmann::json::parse(menuFile);
    EXPECT_NEAR((*e2e::FindObject(menu, "ToAddonsButton"))["rect"]["height"].get<double>(), 132, 1);
    EXPECT_TRUE(e2e::HasText(menu, language.catalogueButton));
    // Back at 100 % the list's texts fit as well, and the choices show in the menu.
    std::ifstream lightFile(run / "list-light.json");
    const nlohmann::json light = nlohmann::json::parse(lightFile);
    for (const std::string& fault : LayoutFaults(light)) {
        ADD_FAILURE() << "light list: " << fault;
    }
    for (const char* shotName : {"menu-150.png", "menu-light.png", "list-light.png"}) {
        EXPECT_GT(fs::file_size(folder / (runName + "-" + shotName)), 1000u) << shotName;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AppearanceHeadlessTest,
    ::testing::Values(std::pair{"540x960", &kLanguages[0]}, std::pair{"540x960", &kLanguages[1]},
                      std::pair{"540x960", &kLanguages[2]}, std::pair{"540x960", &kLanguages[3]},
                      std::pair{"540x720", &kLanguages[0]}),
    [](const auto& info) {
        std::string name = std::string("W") + info.param.first + "_" + info.param.second->name;
        name[name.find('x')] = '_';
        return name;
    });
#endif

}  // namespace
