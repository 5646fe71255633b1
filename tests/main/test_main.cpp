// The main of every test program: puts the test environment in place (unless the caller set it)
// before GoogleTest starts, so a test program run by hand behaves as it does under ctest.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void SetDefault(const char* name, const char* value) {
    setenv(name, value, /*overwrite=*/0);
}

}  // namespace

int main(int argc, char** argv) {
    SetDefault("SDL_VIDEODRIVER", "offscreen");
    SetDefault("SDL_AUDIODRIVER", "dummy");
    SetDefault("ADDON_QUIET_LOG", "1");
    SetDefault("ADDON_SOURCE_DIR", ADDON_SOURCE_DIR);
    SetDefault("ADDON_BUILD_DIR", ADDON_BUILD_DIR);
    SetDefault("ADDON_ASSETS_DIR", ADDON_SOURCE_DIR "/assets");
    SetDefault("ADDON_TESTDATA_DIR", ADDON_SOURCE_DIR "/tests/data");
    SetDefault("ADDON_FONT", ADDON_FONT);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
