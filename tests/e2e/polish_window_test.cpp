// The finished states as a new user meets them, on the landed app in a real window (Xvfb) against
// the sample bucket served by nginx: the consent page and a privacy link that cannot be opened
// (no browser on this desktop: the in-app box, the address on the clipboard), the main menu and
// its four instruction kinds, the shaders' instructions, the list, an item without screenshots
// or versions (its preview in the gallery, the download button over the whole row, its long
// name cut in the header), the download question when an item asks it, a failed download's box
// (closed with the back key, the page staying), and an item's versions box. Screenshots of each
// stay in e2e-artifacts/polish/.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/app_window_fixture.h"
#include "e2e/e2e_support.h"

namespace {

using namespace e2e;

constexpr const char* kLongName = "The Enchanted Crystal Lantern of the Northern Mountains";

class PolishWindowTest : public AppWindowFixture {
protected:
    PolishWindowTest() : AppWindowFixture("polish") {}

    // The fixture starts the folder afresh; the dialogue box's test puts its picture there too.
    void SetUp() override {
        const fs::path layout =
            fs::path(ADDON_E2E_ARTIFACTS_DIR) / "polish" / "08-download-question-layout.png";
        std::string kept;
        if (fs::exists(layout)) {
            std::ifstream file(layout, std::ios::binary);
            kept.assign(std::istreambuf_iterator<char>(file), {});
        }
        AppWindowFixture::SetUp();
        if (!kept.empty() && fs::exists(layout.parent_path())) {
            std::ofstream(layout, std::ios::binary) << kept;
        }
    }

    static nlohmann::json Read(const fs::path& path) {
        std::ifstream file(path);
        return nlohmann::json::parse(file);
    }
    static void Write(const fs::path& path, const nlohmann::json& json) {
        std::ofstream(path) << json.dump(2);
        fs::remove(fs::path(path.string() + ".gz"));
    }
    static std::string English(const nlohmann::json& texts) {
        for (const nlohmann::json& entry : texts) {
            if (entry["Language"] == 10) {
                return entry["Item"];
            }
        }
        return {};
    }

    // The first item loses its screenshots, its versions and its archive and gets a long name;
    // the second gets version ranges. Their English names are kept in `names`.
    bool ShapeBucket() {
        const fs::path index = bucket / "v12" / "objectsList.json";
        nlohmann::json entries = Read(index);
        if (entries.size() < 2) {
            return false;
        }
        nlohmann::json& bare = entries[0];
        bare["ImageKeys"] = nlohmann::json::array();
        Write(index, entries);
        const fs::path name = bucket / bare["AddonNameFileKey"].get<std::string>();
        nlohmann::json nameFile = Read(name);
        for (nlohmann::json& entry : nameFile["Name"]) {
            if (entry["Language"] == 10) {
                entry["Item"] = kLongName;
            }
        }
        Write(name, nameFile);
        const fs::path description = bucket / bare["DescriptionKey"].get<std::string>();
        nlohmann::json descriptionFile = Read(description);
        descriptionFile.erase("Versions");
        Write(description, descriptionFile);
        fs::remove(bucket / bare["AddonKey"].get<std::string>());

        const nlohmann::json& full = entries[1];
        const fs::path fullDescription = bucket / full["DescriptionKey"].get<std::string>();
        nlohmann::json fullFile = Read(fullDescription);
        fullFile["Versions"] = "1.20.0 - 1.21.50, 1.21.60 - 1.21.80";
        Write(fullDescription, fullFile);
        secondName = English(Read(bucket / full["AddonNameFileKey"].get<std::string>())["Name"]);
        return !secondName.empty();
    }

    // Writes the commands, then a dump named `name`, and gives that dump.
    std::optional<nlohmann::json> Run(Child& app, const std::string& commands,
                                      const std::string& name, int seconds = 60) {
        if (!app.Write(commands + "dump " + At(name + ".json") + "\n")) {
            return std::nullopt;
        }
        return WaitForJson(At(name + ".json"), std::chrono::seconds(seconds));
    }
    std::string Shot(const std::string& name) { return "screenshot " + At(name + ".png") + "\n"; }

    // Through the download button: a question is answered yes (its picture taken once), a
    // rewarded video runs past its reward, an interstitial is closed.
    bool ThroughTheAd(Child& app, const std::string& step) {
        std::optional<nlohmann::json> asked = Run(app, "tap RewardButton\nframes 40\n", step);
        if (!asked) {
            return false;
        }
        std::string commands;
        if (FindObject(*asked, "YesButton") != nullptr && !isQuestionShot) {
            commands +=
                Shot("08-download-question") + "dump " + At("08-download-question.json") + "\n";
            isQuestionShot = true;
        }
        commands +=
            "tap-if YesButton 1\nframes 420\ntap-if \"Ad Close Button\" 10\nframes 10\n"
            "tap-if \"Ad Close Button\" 1\nwait OpenModPage 20\n";
        return app.Write(commands);
    }

    std::string secondName;
    bool isQuestionShot = false;
};

// Below the search bar the list shows a card and a half at 540×960: a drag up brings both
// cards' names into view, whichever of the two the shuffle put first.
const char* const kRevealNames = "drag AddonsListCard_0 0 300\nframes 60\n";

const char* const kBack =
    "back\ntap-if \"Ad Close Button\" 4\nframes 10\ntap-if \"Ad Close Button\" 1\n";

TEST_F(PolishWindowTest, EveryMendedScreenAsANewUserMeetsIt) {
#ifdef ADDON_APP_PATH
    ASSERT_TRUE(MakeBucket("--items 2")) << "the sample bucket was not made (see make.log)";
    ASSERT_TRUE(ShapeBucket());
    int port = FreePort();
    ASSERT_GT(port, 0);
    Child server;
    ASSERT_TRUE(StartServer(server, port, "", "")) << "nginx did not start";
    Child display;
    ASSERT_TRUE(StartDisplay(display)) << "Xvfb did not report a display";
    // A desktop without a browser or the game.
    for (const char* xdg : {"xdg-data", "xdg-config", "empty-bin"}) {
        fs::create_directories(folder / xdg);
    }
    Child app;
    const std::vector<std::string> desktop = {
        "PATH=" + (folder / "empty-bin").string(),
        "XDG_DATA_HOME=" + (folder / "xdg-data").string(),
        "XDG_DATA_DIRS=" + (folder / "xdg-data").string(),
        "XDG_CONFIG_HOME=" + (folder / "xdg-config").string(),
        "XDG_CONFIG_DIRS=" + (folder / "xdg-config").string()};
    ASSERT_TRUE(StartApp(app, port, {}, desktop));

    // Consent, and a privacy link with no browser to take it.
    std::optional<nlohmann::json> consent =
        Run(app,
            "wait AcceptButton 30\nframes 30\n" + Shot("01-consent") +
                "tap SettingsButton\nwait PrivacyPolicyButton 10\nframes 40\n" +
                Shot("01-consent-settings") +
                "tap PrivacyPolicyButton\nwait SystemDialogButton 10\nframes 20\n" +
                Shot("02-link-cannot-open"),
            "02-link-cannot-open");
    ASSERT_TRUE(consent.has_value()) << "no consent page";
    const nlohmann::json* linkMessage = FindObject(*consent, "SystemDialogMessage");
    ASSERT_NE(linkMessage, nullptr) << "no box for the link";
    const std::string linkText = (*linkMessage)["text"];
    EXPECT_NE(linkText.find("copied to the clipboard"), std::string::npos) << linkText;
    EXPECT_NE(linkText.find("https://"), std::string::npos) << "the address is shown";

    // The menu and the instructions' four kinds, the shaders' own.
    std::optional<nlohmann::json> kinds = Run(
        app,
        "tap SystemDialogButton\nframes 10\ntap AcceptButton\nwait ToAddonsButton 60\nframes 30\n" +
            Shot("03-main-menu") + "tap InstructionDropdown\nframes 30\n" +
            Shot("04-instruction-kinds"),
        "04-instruction-kinds");
    ASSERT_TRUE(kinds.has_value()) << "no main menu";
    EXPECT_TRUE(HasText(*kinds, "Shaders"));
    std::optional<nlohmann::json> shaders =
        Run(app,
            "tap-text Shaders\nwait OnLongInstructionButton 10\nframes 40\n" +
                Shot("05-shaders-short") + "tap OnLongInstructionButton\nframes 40\n" +
                Shot("06-shaders-long"),
            "06-shaders-long");
    ASSERT_TRUE(shaders.has_value()) << "no shaders' instruction";
    EXPECT_TRUE(HasText(*shaders, "Installing shaders, step by step"));

    // The list, then the item without screenshots, versions or archive.
    std::optional<nlohmann::json> bare =
        Run(app,
            std::string(kBack) + "frames 20\n" + kBack +
                "wait ToAddonsButton 20\nframes 20\ntap ToAddonsButton\nwait AddonsListCard_1 20\n"
                "frames 90\n" +
                Shot("07-list") + kRevealNames + "tap-text " + kLongName +
                "\nwait RewardButton 10\nwait Screenshot_0 10\nframes 150\n" +
                Shot("07-item-without-screenshots"),
            "07-item-without-screenshots");
    ASSERT_TRUE(bare.has_value()) << "no item page";
    const nlohmann::json* reward = FindObject(*bare, "RewardButton");
    const nlohmann::json* row = FindObject(*bare, "ButtonRow");
    ASSERT_TRUE(reward != nullptr && row != nullptr);
    EXPECT_EQ((*reward)["rect"]["width"], (*row)["rect"]["width"]) << "the whole row";
    EXPECT_EQ(FindObject(*bare, "SupportedVersionsButton"), nullptr);
    EXPECT_NE(FindObject(*bare, "Screenshot_0"), nullptr) << "the preview in the gallery";
    EXPECT_TRUE(HasText(*bare, kLongName)) << "the header names the item";

    // Its download fails: the box, closed by the back key, the page staying.
    ASSERT_TRUE(ThroughTheAd(app, "08-after-download-tap"));
    std::optional<nlohmann::json> failed =
        Run(app, "wait SystemDialogButton 60\nframes 20\n" + Shot("09-download-failed-box"),
            "09-download-failed-box", 120);
    ASSERT_TRUE(failed.has_value()) << "no failure box";
    EXPECT_NE(FindObject(*failed, "SystemDialogMessage"), nullptr);
    std::optional<nlohmann::json> afterBack =
        Run(app, "back\nframes 30\n" + Shot("10-failed-download-page"), "10-after-back");
    ASSERT_TRUE(afterBack.has_value());
    EXPECT_EQ(FindObject(*afterBack, "SystemDialogButton"), nullptr) << "the box stayed";
    const nlohmann::json* open = FindObject(*afterBack, "OpenAddonButton");
    ASSERT_NE(open, nullptr) << "the back key left the page";
    EXPECT_EQ((*open)["interactable"], false) << "nothing to open";

    // The other item: its page, its versions box; its download question if the first had none.
    std::optional<nlohmann::json> full = Run(
        app,
        std::string(kBack) + "frames 20\n" + kBack + "wait AddonsListCard_1 20\nframes 40\n" +
            kRevealNames + "tap-text " + secondName +
            "\nwait SupportedVersionsButton 20\nwait Screenshot_0 10\nframes 150\n" +
            Shot("11-item") + "tap SupportedVersionsButton\nframes 40\n" + Shot("12-versions-box"),
        "12-versions-box");
    ASSERT_TRUE(full.has_value()) << "no versions box";
    EXPECT_TRUE(HasText(*full,
                        "Supported versions: 1.20.0\u00A0-\u00A01.21.50, "
                        "1.21.60\u00A0-\u00A01.21.80"));
    if (!isQuestionShot) {
        // Whether an item asks before its download is drawn at every start; the question's
        // layout has its own picture from the dialogue box's test (08-download-question-layout).
        ASSERT_TRUE(Run(app, "tap OkButton\nframes 30\n", "12-closed").has_value());
        ASSERT_TRUE(ThroughTheAd(app, "13-after-second-download-tap"));
    }

    ASSERT_TRUE(app.Write("frames 10\nquit\n"));
    std::optional<int> status = app.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the app did not quit";
    EXPECT_EQ(*status, 0);
    for (const char* shot :
         {"01-consent.png", "02-link-cannot-open.png", "03-main-menu.png",
          "04-instruction-kinds.png", "05-shaders-short.png", "06-shaders-long.png", "07-list.png",
          "07-item-without-screenshots.png", "09-download-failed-box.png",
          "10-failed-download-page.png", "11-item.png", "12-versions-box.png"}) {
        EXPECT_GT(fs::file_size(artifacts / shot), 1000u) << shot;
    }
    // Only when one of the two items asked before its download (drawn at every start).
    if (isQuestionShot) {
        EXPECT_GT(fs::file_size(artifacts / "08-download-question.png"), 1000u);
    }
#endif
}

}  // namespace
