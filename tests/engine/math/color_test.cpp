/*
 * Checks that hex text becomes a Color or a clear error, and that products and interpolation work
 * channel by channel.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine::math {
namespace {

TEST(ColorTest, ParsesSixAndEightDigitHex) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The leading # is optional and six digits leave alpha at 1. The digits 80 are hexadecimal for
    // 128, which gives an alpha of 128 / 255.
    const Case cases[] = {
        {"#ff0000", Color(1, 0, 0, 1)},
        {"00FF00", Color(0, 1, 0, 1)},
        {"#0000ff80", Color(0, 0, 1, 128 / 255.0f)},
        {"#336699", Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Color::FromHex(c.text), c.expected);
    }
}

TEST(ColorTest, RejectsMalformedTextWithAClearError) {
    for (const char* text : {"", "#", "#fff", "#ff00zz", "#ff00001", "#ff0000ff00", "ff 000"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Color::TryFromHex(text).has_value());
        // Caught by hand because the message must quote the rejected text; for the empty string
        // that search succeeds with any message.
        try {
            Color::FromHex(text);
            ADD_FAILURE() << "no error for bad colour text";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos);
        }
    }
}

TEST(ColorTest, MultipliesAndInterpolatesPerChannel) {
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 0.5f) * Color(0.5f, 1, 0, 0.5f), Color(0.5f, 0.5f, 0, 0.25f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The factor 3 is clamped to 1, so the result is the end colour.
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 3), Color::White());
}

}  // namespace
}  // namespace engine::math
