#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::render {
namespace {

// 4 × 3 pixels, rows from the top: a white 2 × 2 block, a blue column, a row with one
// transparent pixel.
TexturePtr Sample() {
    DecodedImage image;
    image.width = 4;
    image.height = 3;
    const std::vector<std::string> rows{"wwbb", "wwbb", "ww.b"};
    for (const std::string& row : rows) {
        for (char c : row) {
            const uint8_t alpha = c == '.' ? 0 : 255;
            const uint8_t red = c == 'w' ? 255 : 0;
            image.rgba.insert(image.rgba.end(), {red, red, 255, alpha});
        }
    }
    return Texture::FromDecoded(image);
}

TEST(TextureTest, InspectTellsOpaqueAndOneColouredRegions) {
    const TexturePtr texture = Sample();
    ASSERT_NE(texture, nullptr);
    struct Case {
        int x, y, width, height;
        bool isOpaque, isUniform;
    };
    const std::vector<Case> cases{
        {0, 0, 2, 2, true, true},     // the white block
        {2, 0, 2, 2, true, true},     // the blue block
        {0, 0, 4, 2, true, false},    // white and blue
        {0, 0, 4, 3, false, false},   // takes in the transparent pixel
        {2, 2, 1, 1, false, true},    // only the transparent pixel
        {3, 0, 1, 3, true, true},     // the last column, down to the last row
        {3, 0, 2, 3, false, false},   // reaches past the picture: nothing is claimed
        {-1, 0, 2, 2, false, false},  // starts before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        // Asked twice: the kept answer is the one worked out.
        for (int pass = 0; pass < 2; ++pass) {
            const Texture::RegionContent content = texture->Inspect(c.x, c.y, c.width, c.height);
            EXPECT_EQ(content.isOpaque, c.isOpaque);
            EXPECT_EQ(content.isUniform, c.isUniform);
        }
    }
    const Texture::RegionContent blue = texture->Inspect(2, 0, 2, 2);
    EXPECT_EQ(blue.r, 0);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.a, 255);
}

}  // namespace
}  // namespace engine::render
