#include "platform/storage/app_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace platform::storage {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (auto& [name, value] : _saved) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The value is copied before setenv can invalidate the pointer. nullopt marks a variable
        // that was not set, which differs from one set to an empty text.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class AppFoldersTest : public ::testing::Test {
protected:
    void TearDown() override { AppFolders::Instance().Configure({}); }

    ScopedEnvironment _environment;
};

TEST_F(AppFoldersTest, DefaultsFollowTheXdgBaseDirectories) {
    _environment.Set("HOME", "/home/player");
    const struct {
        const char* cacheHome;
        const char* dataHome;
        const char* cache;
        const char* data;
    } cases[] = {
        {"/var/cache/me", "/srv/data", "/var/cache/me/addon-catalogue",
         "/srv/data/addon-catalogue"},
        {nullptr, nullptr, "/home/player/.cache/addon-catalogue",
         "/home/player/.local/share/addon-catalogue"},
        // Relative values are invalid by the XDG rules and are ignored.
        {"relative", "", "/home/player/.cache/addon-catalogue",
         "/home/player/.local/share/addon-catalogue"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.cache);
        _environment.Set("XDG_CACHE_HOME", expected.cacheHome);
        _environment.Set("XDG_DATA_HOME", expected.dataHome);
        AppFolders::Instance().Configure({});
        EXPECT_EQ(AppFolders::Instance().CacheFolder(), expected.cache);
        EXPECT_EQ(AppFolders::Instance().DataFolder(), expected.data);
    }
}

TEST_F(AppFoldersTest, CommandLineFoldersWinAndBecomeAbsolute) {
    _environment.Set("ADDON_ASSETS_DIR", "/opt/addon/assets");
    // The trailing slash of /tmp/c/ is dropped, and the assets folder, left empty here, comes from
    // ADDON_ASSETS_DIR.
    AppFolders::Instance().Configure({"/tmp/c/", "/tmp/d", ""});
    EXPECT_EQ(AppFolders::Instance().CacheFolder(), "/tmp/c");
    EXPECT_EQ(AppFolders::Instance().DataFolder(), "/tmp/d");
    EXPECT_EQ(AppFolders::Instance().AssetsFolder(), "/opt/addon/assets");

    // A given assets folder wins over the variable. It is joined to the current folder and
    // normalised, so "packaged/.." cancels out.
    AppFolders::Instance().Configure({"", "", "packaged/../assets"});
    EXPECT_EQ(AppFolders::Instance().AssetsFolder(), std::filesystem::current_path() / "assets");
}

// A program finds its assets beside itself, then in an install prefix's share folder, then in
// a source tree above it; a layout with several of them takes the first.
TEST_F(AppFoldersTest, AssetsAreFoundFromTheProgramsOwnPath) {
    // One level down, so that the search above a program stays inside our own folder.
    const auto base =
        std::filesystem::temp_directory_path() / ("app-folders-test-" + std::to_string(::getpid()));
    const auto root = base / "outer";
    const struct {
        const char* what;
        std::vector<const char*> folders;
        const char* program;
        const char* expected;
    } cases[] = {
        {"relocated folder", {"app/assets"}, "app", "app/assets"},
        {"install prefix",
         {"prefix/share/addon-catalogue"},
         "prefix/bin",
         "prefix/share/addon-catalogue"},
        {"beside wins over the prefix",
         {"prefix/bin/assets", "prefix/share/addon-catalogue"},
         "prefix/bin",
         "prefix/bin/assets"},
        {"the prefix wins over a source tree",
         {"src/assets", "src/share/addon-catalogue"},
         "src/build",
         "src/share/addon-catalogue"},
        {"source build", {"src/assets"}, "src/build/tools/x", "src/assets"},
        {"another program's share folder is not ours", {"prefix/share/other"}, "prefix/bin", ""},
    };
    for (const auto& layout : cases) {
        SCOPED_TRACE(layout.what);
        std::filesystem::remove_all(root);
        for (const char* folder : layout.folders) {
            std::filesystem::create_directories(root / folder);
        }
        std::filesystem::create_directories(root / layout.program);
        const auto found = AppFolders::AssetsFolderFor(root / layout.program);
        EXPECT_EQ(found, *layout.expected ? root / layout.expected : std::filesystem::path());
    }
    // A file named like the folder does not count.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "prefix/bin");
    std::filesystem::create_directories(root / "prefix/share");
    std::ofstream(root / "prefix/share/addon-catalogue") << "not a folder";
    std::ofstream(root / "prefix/bin/assets") << "not a folder";
    EXPECT_EQ(AppFolders::AssetsFolderFor(root / "prefix/bin"), std::filesystem::path());
    std::filesystem::remove_all(base);
}

// --assets-dir wins over the environment, which wins over the folder found from the program.
TEST_F(AppFoldersTest, TheAssetsOptionWinsOverEveryDefault) {
    // Without the environment the test program finds the source tree's assets above itself,
    // when its build folder is inside the sources (as the scripts make it).
    const std::string source = std::getenv("ADDON_SOURCE_DIR");
    const std::string build = std::getenv("ADDON_BUILD_DIR");
    _environment.Set("ADDON_ASSETS_DIR", nullptr);
    AppFolders::Instance().Configure({});
    if (build.rfind(source + "/", 0) == 0) {
        EXPECT_EQ(AppFolders::Instance().AssetsFolder(),
                  std::filesystem::canonical(source) / "assets");
    }

    _environment.Set("ADDON_ASSETS_DIR", "/opt/from-environment");
    AppFolders::Instance().Configure({});
    EXPECT_EQ(AppFolders::Instance().AssetsFolder(), "/opt/from-environment");
    AppFolders::Instance().Configure({"", "", "/opt/from-option"});
    EXPECT_EQ(AppFolders::Instance().AssetsFolder(), "/opt/from-option");
}

TEST_F(AppFoldersTest, AssetsUrlIsAPercentEncodedFileUrl) {
    // Bytes are encoded, not characters: ä is C3 A4 in UTF-8 and becomes %C3%A4. Slashes stay,
    // except the last one, which is dropped.
    AppFolders::Instance().Configure({"", "", "/opt/My Games/it's \"ä\"/assets/"});
    EXPECT_EQ(AppFolders::Instance().AssetsUrl(),
              "file:///opt/My%20Games/it%27s%20%22%C3%A4%22/assets");
    EXPECT_EQ(AppFolders::FileUrl("/a/b-c_d.e~f/100%"), "file:///a/b-c_d.e~f/100%25");
}

}  // namespace
}  // namespace platform::storage
