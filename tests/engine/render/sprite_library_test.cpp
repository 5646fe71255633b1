/*
 * Loads folders of sprites and checks what comes back along with the error text. The packaged
 * folder must load without a message and hold the names the interface asks for, while a folder
 * written by the test must give an empty library and a message for each bad entry.
 */
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "headless_fixture.h"

namespace engine::render {
namespace {

TEST(SpriteLibraryTest, LoadsThePackagedPicturesWithTheirBorders) {
    std::string error;
    const SpriteLibrary library = SpriteLibrary::Load(SpriteLibrary::DefaultFolder(), &error);
    EXPECT_EQ(error, "");
    for (const char* name :
         {"panel", "circle", "ring", "particle_dot", "icon_back", "icon_download",
          "icon_speaker_on", "icon_speaker_off", "icon_play", "icon_star", "icon_globe",
          "icon_ad_choices", "flag_uk", "flag_russia", "flag_portugal", "flag_spain"}) {
        EXPECT_NE(library.Get(name), nullptr) << name;
    }
    const SpritePtr panel = library.Get("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Border(), (SpriteBorder{24, 24, 24, 24}));
    // White, so the UI can tint it; the middle is opaque.
    const auto* pixels = static_cast<const uint8_t*>(panel->Texture()->Surface()->pixels);
    // Byte offset of the pixel at column 32, row 32: whole rows by pitch, then four bytes per
    // pixel. Adding 3 reaches its alpha, just as index 3 is the alpha of the very first pixel, in
    // the corner.
    const size_t middle = (32 * static_cast<size_t>(panel->Texture()->Surface()->pitch)) + 32 * 4;
    EXPECT_EQ(pixels[middle], 255);
    EXPECT_EQ(pixels[middle + 3], 255);
    EXPECT_EQ(pixels[3], 0) << "rounded corner";
}

TEST(SpriteLibraryTest, ReportsBadLinesAndMissingFiles) {
    const fixtures::TestFolder folder("sprite-library");
    // The comment and the blank line count too, so the broken line is number 3.
    std::ofstream(folder / "sprites.txt")
        << "# comment\n\nbroken line\nmissing missing.png 1 2 3 4\n";
    std::string error;
    const SpriteLibrary library = SpriteLibrary::Load(folder.Path(), &error);
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_NE(error.find("sprites.txt:3"), std::string::npos) << error;
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::render
