#include "engine/render/texture_request.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "engine/core/synchronization_context.h"
#include "engine/core/worker_pool.h"
#include "engine/render/pixel_buffer.h"
#include "headless_fixture.h"

namespace engine::render {
namespace {

// The frame loop polls once per frame; here the worker is simply waited for first.
bool PollUntilDone(TextureRequest& request) {
    core::WorkerPool::Instance().WaitIdle();
    return request.IsDone();
}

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
        std::ofstream(folder / "notes.png") << "this is a text file, not a picture\n";
    }
    void TearDown() override { core::SynchronizationContext::FrameThread().Drain(); }

    fixtures::TestFolder folder{"texture-request"};
};

TEST_F(TextureRequestTest, DecodesALocalFileFromEveryAddressForm) {
    const std::string path = (folder / "preview image.png").string();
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

TEST_F(TextureRequestTest, AbortEndsTheRequestAtOnce) {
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
