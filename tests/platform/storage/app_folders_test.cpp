/*
 * Pins down where the cache, data and assets folders lie and how a path turns into a file URL.
 * AppFolders is one shared object, so a test first sets the environment variables it needs, then
 * calls Configure, then reads the folders. The fixture ends by configuring empty folders, so that
 * no command-line choice of one test reaches the next.
 */
#include "platform/storage/app_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
