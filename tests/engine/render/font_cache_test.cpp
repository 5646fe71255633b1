/*
 * Requests fonts from the cache and checks which object and which file come back. An empty path
 * stands for the default font, and a path that cannot open yields a usable font on the default
 * file.
 */
#include "engine/render/font_cache.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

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
    EXPECT_GT(bold->MeasureWidth("Español"), regular->MeasureWidth("Español"));
    EXPECT_EQ(FontCache::BoldPathFor("/no/such/Face.ttf"), "");
}

TEST(FontCacheTest, AFaceThatCannotOpenFallsBackWithOneLogEntry) {
    // Started before the first request, so an error from either call is counted; one entry for two
    // requests means the failed path is remembered.
    core::LogCapture log;
    const auto first = FontCache::Get("/no/such/Face.ttf", 19, false);
    const auto again = FontCache::Get("/no/such/Face.ttf", 19, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->Path(), FontCache::DefaultFontPath());
    EXPECT_EQ(log.CountContaining(core::LogLevel::Error, "/no/such/Face.ttf"), 1u);
}

}  // namespace
}  // namespace engine::render
