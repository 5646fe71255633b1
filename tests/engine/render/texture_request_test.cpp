/*
 * Checks how a picture address becomes a texture, from splitting the address to the bytes of the
 * finished surface. The fixture writes small pictures and makes the test thread the frame thread.
 * The usual path is Get, a wait for the worker pool to fall idle, one IsDone poll, and then Error
 * and Texture; the first abort is checked without that wait. A request ends with a texture and an
 * empty error, or with no texture and an error text.
 */
#include "engine/render/texture_request.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <tuple>
#include <vector>

#include "engine/core/synchronization_context.h"
#include "engine/core/worker_pool.h"
#include "engine/render/pixel_buffer.h"
#include "headless_fixture.h"

namespace engine::render {
namespace {

// The frame loop polls once per frame; here the worker is simply waited for first.
bool PollUntilDone(TextureRequest& request) {
    // With the worker idle a single poll has to be enough: false fails the caller's assertion at
    // once instead of looping.
    core::WorkerPool::Instance().WaitIdle();
    return request.IsDone();
}

// The frame thread's context is shared by the whole process, so SetUp binds it before a request
// exists and TearDown drains it, keeping one test's queued work out of the next.
class TextureRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::SynchronizationContext::FrameThread().BindToCurrentThread();
        // 3 × 2: top row red, bottom row blue.
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 3; ++i) {
            rgba.insert(rgba.end(), {255, 0, 0, 255});
        }
        for (int i = 0; i < 3; ++i) {
            rgba.insert(rgba.end(), {0, 0, 255, 255});
        }
        std::string error;
        ASSERT_TRUE(PixelBuffer(3, 2, rgba).SavePng(folder / "preview image.png", &error)) << error;
        // The stream is a temporary that closes at the end of the statement, so the text is
        // written out before a request opens the file.
        std::ofstream(folder / "notes.png") << "this is a text file, not a picture\n";
    }
    void TearDown() override { core::SynchronizationContext::FrameThread().Drain(); }

    fixtures::TestFolder folder{"texture-request"};
};

TEST_F(TextureRequestTest, DecodesALocalFileFromEveryAddressForm) {
    const std::string path = (folder / "preview image.png").string();
    // Only the last form escapes the space as %20; the others carry it as it is, and all four must
    // reach the same file.
    for (const std::string& address : {"jar:file://" + path, "file://" + path, path,
                                       "file://" + (folder / "preview%20image.png").string()}) {
        SCOPED_TRACE(address);
        auto request = TextureRequest::Get(address);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Error(), "");
        const TexturePtr texture = request->Texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 3);
        EXPECT_EQ(texture->Height(), 2);
        // The pixels arrived as decoded: first row of the surface is the file's top row.
        const auto* pixels = static_cast<const uint8_t*>(texture->Surface()->pixels);
        // Red 255 and blue 0 belong to the top row; a surface flipped upside down would start with
        // the blue row and fail both checks.
        EXPECT_EQ(pixels[0], 255);
        EXPECT_EQ(pixels[2], 0);
    }
}

TEST_F(TextureRequestTest, MissingOrUndecodableFilesEndWithAnError) {
    for (const std::string name : {"absent.png", "notes.png"}) {
        SCOPED_TRACE(name);
        auto request = TextureRequest::Get("jar:file://" + (folder / name).string());
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_NE(request->Error().find(name), std::string::npos) << request->Error();
        EXPECT_EQ(request->Texture(), nullptr);
    }
}

// Bounds shrink a larger picture on the worker: each pixel the alpha-weighted average of those
// it covers, the proportions kept; a 24-bit file (converted row by row) as an RGBA one.
TEST_F(TextureRequestTest, BoundsShrinkAPictureToFitAveragingThePixelsItCovers) {
    // 4 x 4: the top rows red and green in turn, the bottom rows opaque blue and clear black.
    std::vector<uint8_t> rgba;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool isEven = column % 2 == 0;
            if (row < 2) {
                rgba.insert(rgba.end(),
                            {uint8_t(isEven ? 255 : 0), uint8_t(isEven ? 0 : 255), 0, 255});
            } else {
                rgba.insert(rgba.end(),
                            {0, 0, uint8_t(isEven ? 255 : 0), uint8_t(isEven ? 255 : 0)});
            }
        }
    }
    std::string error;
    ASSERT_TRUE(PixelBuffer(4, 4, rgba).SavePng(folder / "mixed.png", &error)) << error;
    // The tighter side decides the scale: min(2/4, 3/4) = 0.5 gives 2 x 2, not 2 x 3. Each result
    // pixel covers a 2 x 2 block, so two red and two green pixels give 510 / 4 = 127.5 in each
    // channel, rounded to 128.
    auto request = TextureRequest::Get((folder / "mixed.png").string(), PictureBounds{2, 3});
    ASSERT_TRUE(PollUntilDone(*request));
    const TexturePtr texture = request->Texture();
    ASSERT_NE(texture, nullptr) << request->Error();
    ASSERT_EQ(texture->Width(), 2);
    ASSERT_EQ(texture->Height(), 2);
    const auto* pixels = static_cast<const uint8_t*>(texture->Surface()->pixels);
    // SDL may pad a row beyond width x 4 bytes, so the second row is found by the pitch.
    const int pitch = texture->Surface()->pitch;
    EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2], pixels[3]}),
              (std::vector<int>{128, 128, 0, 255}))
        << "red and green mixed";
    const uint8_t* bottom = pixels + pitch;
    // Alpha is the plain average, 510 / 4, rounded to 128. Blue is weighted by alpha, 255 x 510 /
    // 510 = 255, where a plain average would give 128.
    EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}),
              (std::vector<int>{0, 0, 255, 128}))
        << "clear pixels do not darken the blue";

    // Three bytes a pixel in the file; a picture inside its bounds keeps its size.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 6, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 200, 30));
    ASSERT_EQ(IMG_SavePNG(rgb, (folder / "rgb.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(rgb);
    // In 3 x 3 the 6 x 2 picture is halved by its width to 3 x 1; in 100 x 100 it is not enlarged.
    for (const auto& [bounds, width, height] :
         {std::tuple{PictureBounds{3, 3}, 3, 1}, std::tuple{PictureBounds{100, 100}, 6, 2}}) {
        auto scaled = TextureRequest::Get((folder / "rgb.png").string(), bounds);
        ASSERT_TRUE(PollUntilDone(*scaled));
        const TexturePtr picture = scaled->Texture();
        ASSERT_NE(picture, nullptr) << scaled->Error();
        EXPECT_EQ(picture->Width(), width);
        EXPECT_EQ(picture->Height(), height);
        const auto* first = static_cast<const uint8_t*>(picture->Surface()->pixels);
        // A flat colour must come through the averaging unchanged, and alpha is 255 although the
        // file stores none.
        EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3]}),
                  (std::vector<int>{10, 200, 30, 255}));
    }
}

TEST_F(TextureRequestTest, AbortEndsTheRequestAtOnce) {
    // Nothing waits for the worker here, so the checks must hold however far it has got.
    auto request = TextureRequest::Get((folder / "preview image.png").string());
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(request->Texture(), nullptr);
    // A finished request stays as it finished.
    auto finished = TextureRequest::Get((folder / "preview image.png").string());
    ASSERT_TRUE(PollUntilDone(*finished));
    finished->Abort();
    EXPECT_EQ(finished->Error(), "");
    EXPECT_NE(finished->Texture(), nullptr);
}

TEST(TextureRequestAddressTest, NamesThePathOfEachForm) {
    // The file form drops a localhost host and decodes escapes byte by byte: %C3%B1 are the two
    // UTF-8 bytes of ñ. A percent sign without two hex digits after it, as in 100%.png, stays as
    // it is.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"jar:file:///data/app/x.png", "/data/app/x.png"},
        {"jar:file:///a%20b.png", "/a%20b.png"},  // the archive form is not escaped
        {"file:///tmp/a%20b%C3%B1.png", "/tmp/a bñ.png"},
        {"file://localhost/tmp/x.png", "/tmp/x.png"},
        {"file:///tmp/100%.png", "/tmp/100%.png"},
        {"relative/x.png", "relative/x.png"},
    };
    for (const auto& [address, path] : cases) {
        EXPECT_EQ(TextureRequest::PathFromAddress(address), path) << address;
    }
}

}  // namespace
}  // namespace engine::render
