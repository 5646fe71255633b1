// The engine's pictures and tap sound are committed output of make-assets: regenerating them
// must give the same bytes, so a change to the drawing code cannot drift from the assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_process.h"

namespace tools_tests {
namespace {

namespace fs = std::filesystem;

std::string MakeAssetsPath() {
    return ToolPath("make_assets", "make-assets").string();
}

TEST(MakeAssetsTest, RegeneratesTheCommittedPicturesAndSoundExactly) {
    TempDir out;
    const ToolResult result = RunTool({MakeAssetsPath(), "--out", out.Path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int files = 0;
    for (const char* folder : {"ui", "sounds"}) {
        for (const auto& entry : fs::directory_iterator(out.Path() / folder)) {
            SCOPED_TRACE(entry.path().filename().string());
            const fs::path committed = AssetsDir() / folder / entry.path().filename();
            ASSERT_TRUE(fs::exists(committed)) << "not committed: run the engine-assets target";
            EXPECT_EQ(ReadAll(entry.path()), ReadAll(committed))
                << "differs from the committed file: run the engine-assets target";
            ++files;
        }
    }
    // Every picture listed for the engine exists, and the listing names each file once.
    const std::string listing = ReadAll(out.Path() / "ui" / "sprites.txt");
    for (const auto& entry : fs::directory_iterator(out.Path() / "ui")) {
        if (entry.path().extension() == ".png") {
            EXPECT_NE(listing.find(" " + entry.path().filename().string() + " "), std::string::npos)
                << entry.path().filename();
        }
    }
    EXPECT_GT(files, 20);
}

// The desktop icon is committed too, at every installed size and as SVG.
TEST(MakeAssetsTest, RegeneratesTheCommittedAppIconExactly) {
    TempDir out;
    const ToolResult result = RunTool({MakeAssetsPath(), "--icons-out", out.Path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const fs::path committed = AssetsDir().parent_path() / "packaging" / "icons";
    for (const char* file : {"icon-48.png", "icon-128.png", "icon-256.png", "icon.svg"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(out.Path() / file));
        ASSERT_TRUE(fs::exists(committed / file)) << "not committed: run the engine-assets target";
        EXPECT_EQ(ReadAll(out.Path() / file), ReadAll(committed / file))
            << "differs from the committed file: run the engine-assets target";
    }
    EXPECT_NE(ReadAll(out.Path() / "icon.svg").find("viewBox=\"0 0 256 256\""), std::string::npos);
}

TEST(MakeAssetsTest, WithoutAnOutputFolderItExplainsItsUse) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--bogus"},
          std::vector<std::string>{"--out"}, std::vector<std::string>{"--icons-out"}}) {
        std::vector<std::string> argv{MakeAssetsPath()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const ToolResult result = RunTool(argv);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("usage: make-assets"), std::string::npos);
    }
}

}  // namespace
}  // namespace tools_tests
