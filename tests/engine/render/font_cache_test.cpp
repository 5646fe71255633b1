/*
 * Checks that the font cache hands out one shared object per face, falls back to the default face
 * when a file cannot be opened, and finds the bold variant. The last test skips the cache and
 * calls Font::Open directly, to see what an open face needs from its file and what a failed open
 * reports.
 */
#include "engine/render/font_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "headless_fixture.h"

namespace engine::render {
namespace {

TEST(FontCacheTest, OpensEachFaceOnceAndFindsTheBoldFile) {
    const auto regular = FontCache::Get("", 18, false);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(FontCache::Get(FontCache::DefaultFontPath(), 18, false), regular);
    const auto bold = FontCache::Get("", 18, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->IsBold());
    EXPECT_EQ(bold->Path(), FontCache::BoldPathFor(FontCache::DefaultFontPath()));
    // Wider text shows that a different face is really in use, beyond the flag and the path.
    EXPECT_GT(bold->MeasureWidth("Español"), regular->MeasureWidth("Español"));
    EXPECT_EQ(FontCache::BoldPathFor("/no/such/Face.ttf"), "");
}

TEST(FontCacheTest, AFaceThatCannotOpenFallsBackWithOneLogEntry) {
    core::LogCapture log;
    const auto first = FontCache::Get("/no/such/Face.ttf", 19, false);
    const auto again = FontCache::Get("/no/such/Face.ttf", 19, false);
    ASSERT_NE(first, nullptr);
    // The same pointer and a single error below mean the failed path is remembered, not tried
    // again on each request.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->Path(), FontCache::DefaultFontPath());
    EXPECT_EQ(log.CountContaining(core::LogLevel::Error, "/no/such/Face.ttf"), 1u);
}

TEST(FontCacheTest, AFaceKeepsDrawingAfterItsFileIsGoneAndBadFilesSayWhy) {
    const fixtures::TestFolder folder("font-file");
    const std::filesystem::path copy = folder / "Face.ttf";
    std::filesystem::copy_file(FontCache::DefaultFontPath(), copy);
    {
        // Glyphs are read as they are first drawn, long after the face was opened.
        std::string error;
        const auto font = Font::Open(copy.string(), 23, false, &error);
        ASSERT_NE(font, nullptr) << error;
        // Removed before anything is measured or drawn, so the glyphs must come from what the font
        // already holds.
        std::filesystem::remove(copy);
        EXPECT_GT(font->MeasureWidth("Quartz"), 0);
        SDL_Surface* drawn = font->Render("Quartz", math::Color::White());
        ASSERT_NE(drawn, nullptr);
        EXPECT_GT(drawn->w, 0);
        // The caller owns the rendered surface and has to free it.
        SDL_FreeSurface(drawn);
    }
    const std::filesystem::path notAFont = folder / "NotAFont.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(notAFont) << "plain words, no tables";
    // Three different failures: a file that is no font, the copy deleted above, and a folder.
    for (const std::filesystem::path& bad : {notAFont, copy, folder.Path()}) {
        SCOPED_TRACE(bad.string());
        std::string error;
        EXPECT_EQ(Font::Open(bad.string(), 23, false, &error), nullptr);
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::render
