#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/headless_renderer.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/screen.h"

namespace engine::render::fixtures {

// A small headless target cleared to black for each test.
class HeadlessTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 80;

    void SetUp() override {
        Screen::Instance().Reset();
        std::string error;
        renderer = HeadlessRenderer::Create(kWidth, kHeight, &error);
        ASSERT_NE(renderer, nullptr) << error;
        renderer->BeginFrame(math::Color::Black());
    }

    PixelBuffer Frame() {
        if (renderer->IsInFrame()) {
            renderer->EndFrame();
        }
        return renderer->ReadPixels();
    }

    std::unique_ptr<HeadlessRenderer> renderer;
};

inline bool IsColor(Rgba8 pixel, Rgba8 wanted, int tolerance = 2) {
    auto near = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    return near(pixel.r, wanted.r) && near(pixel.g, wanted.g) && near(pixel.b, wanted.b);
}

inline constexpr Rgba8 kBlack{0, 0, 0, 255};
inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kGreen{0, 255, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kWhite{255, 255, 255, 255};

// A fresh folder in the temporary folder for files a test writes, removed with what it holds
// when the test is done; one per process, since ctest runs the cases of one program side by
// side.
class TestFolder {
public:
    explicit TestFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("addon-render-tests-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace engine::render::fixtures
