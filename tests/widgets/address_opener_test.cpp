#include "widgets/address_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/ui/clipboard.h"
#include "platform/shell/in_app_dialog.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_message_box.h"
#include "support/engine_harness.h"

namespace widgets {
namespace {

namespace fs = std::filesystem;
using platform::shell::Shell;
using platform::shell::ShellMode;
using platform::shell::SystemMessageBox;

class AddressOpenerTest : public ::testing::Test {
protected:
    AddressOpenerTest() {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("address-opener-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder / "bin");
        path = std::getenv("PATH");
        SystemMessageBox::ClearShownTexts();
        // As the app shows it: inside the window, never a desktop dialog from a test.
        SystemMessageBox::SetIsDrawnInApp(true);
        engine::ui::Clipboard::Set("");
    }
    ~AddressOpenerTest() override {
        platform::shell::InAppDialog::CloseAll();
        SystemMessageBox::SetIsDrawnInApp(false);
        ::setenv("PATH", path.c_str(), 1);
        Shell::SetMode(ShellMode::Auto);
        SystemMessageBox::ClearShownTexts();
        AddressOpener::SetFailureMessage({});
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // An opener on the PATH that ends with the status, as xdg-open does without a browser (3).
    void InstallOpener(int status) {
        const fs::path opener = folder / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nexit " << status << "\n";
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (folder / "bin").c_str(), 1);
    }

    engine::testing::EngineHarness harness;
    fs::path folder;
    std::string path;
};

// An address that cannot be opened is copied and the box says so with the address, whether the
// failure is known at once or only when the opener ends; one that opens shows nothing.
TEST_F(AddressOpenerTest, AnAddressThatCannotBeOpenedIsCopiedAndToldAbout) {
    const std::string address = "https://example.org/privacy?hl=en";
    struct Case {
        const char* what;
        ShellMode mode;
        int openerStatus;  // -1: no opener on the PATH
        bool isFailing;
    };
    for (const Case& test : {Case{"no opener", ShellMode::Launch, -1, true},
                             Case{"the opener fails", ShellMode::Launch, 3, true},
                             Case{"the opener opens it", ShellMode::Launch, 0, false},
                             Case{"recorded", ShellMode::Record, -1, false}}) {
        SCOPED_TRACE(test.what);
        SystemMessageBox::ClearShownTexts();
        engine::ui::Clipboard::Set("");
        ::setenv("PATH", (folder / "empty").c_str(), 1);
        if (test.openerStatus >= 0) {
            InstallOpener(test.openerStatus);
        }
        Shell::SetMode(test.mode);
        AddressOpener::Open(address);
        if (test.isFailing) {
            ASSERT_TRUE(harness.RunUntil([] { return !SystemMessageBox::ShownTexts().empty(); }));
            EXPECT_EQ(engine::ui::Clipboard::Get(), address);
            ASSERT_EQ(SystemMessageBox::ShownTexts().size(), 1u);
            EXPECT_EQ(SystemMessageBox::ShownTexts()[0], AddressOpener::FailureMessage(address));
            EXPECT_NE(SystemMessageBox::ShownTexts()[0].find(address), std::string::npos);
            EXPECT_EQ(platform::shell::InAppDialog::Count(), 1u);
            platform::shell::InAppDialog::CloseAll();
        } else {
            // The opener's end is awaited a while: a failure would come from its reaping thread.
            harness.AdvanceTime(0.5);
            EXPECT_TRUE(SystemMessageBox::ShownTexts().empty());
            EXPECT_EQ(engine::ui::Clipboard::Get(), "");
        }
    }
}

TEST_F(AddressOpenerTest, TheAppsMessageIsUsedForTheBox) {
    AddressOpener::SetFailureMessage(
        [](const std::string& address) { return "Скопировано: " + address; });
    ::setenv("PATH", (folder / "empty").c_str(), 1);
    Shell::SetMode(ShellMode::Launch);
    AddressOpener::Open("https://example.org/rate");
    ASSERT_TRUE(harness.RunUntil([] { return !SystemMessageBox::ShownTexts().empty(); }));
    EXPECT_EQ(SystemMessageBox::ShownTexts()[0], "Скопировано: https://example.org/rate");
}

}  // namespace
}  // namespace widgets
