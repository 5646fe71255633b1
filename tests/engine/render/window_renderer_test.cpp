#include "engine/render/window_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/screen.h"
#include "headless_fixture.h"

namespace engine::render {
namespace {

using math::Color;
using math::Rect;

// SDL's dummy video driver gives a window that is real to SDL but shows nowhere; the same code
// opens a visible window on a desktop. (The offscreen driver would load Mesa's EGL, whose
// allocations the leak checker reports after the library is unloaded.)
TEST(WindowRendererTest, TheLastFrameCanBeReadAfterItWasPresented) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    WindowOptions options;
    options.width = 120;
    options.height = 200;
    options.vsync = VSync::Off;
    // Software keeps GPU drivers (and their leaks under the sanitizers) out of unit tests; the
    // end-to-end run under Xvfb draws through OpenGL.
    options.kind = RendererKind::Software;
    std::string error;
    auto window = WindowRenderer::Create(options, &error);
    if (window == nullptr) {
        GTEST_SKIP() << "no video driver here: " << error;
    }
    EXPECT_EQ(window->PixelSize(), window->WindowSize() * window->PixelRatio());
    EXPECT_EQ(Screen::Instance().Width(), window->Width());
    window->BeginFrame(Color::Black());
    window->DrawQuad(nullptr, Rect(0, 0, 30, 20), Color(1, 0, 0));
    window->EndFrame();
    // Presenting leaves the window's own buffer undefined; the off-screen copy keeps the frame.
    const PixelBuffer frame = window->ReadPixels();
    ASSERT_EQ(frame.Width(), window->Width());
    const float ratio = window->PixelRatio();
    EXPECT_TRUE(fixtures::IsColor(frame.At(int(10 * ratio), int(10 * ratio)), fixtures::kRed));
    EXPECT_TRUE(fixtures::IsColor(frame.At(int(10 * ratio), int(100 * ratio)), fixtures::kBlack));
    EXPECT_EQ(window->Stats().frames, 1);
}

// After a resize the frame is drawn at the window's new size, and a window point maps to the
// pixel drawn under it: the size must not be read through the off-screen target that stays
// bound between frames (which still has the old size).
TEST(WindowRendererTest, AResizedWindowIsDrawnAndHitTestedAtItsNewSize) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    WindowOptions options;
    options.width = 120;
    options.height = 200;
    options.vsync = VSync::Off;
    options.kind = RendererKind::Software;
    std::string error;
    auto window = WindowRenderer::Create(options, &error);
    if (window == nullptr) {
        GTEST_SKIP() << "no video driver here: " << error;
    }
    window->BeginFrame(Color::Black());
    window->EndFrame();

    SDL_SetWindowSize(window->Window(), 300, 140);
    SDL_PumpEvents();
    window->SyncSize();
    const Screen& screen = Screen::Instance();
    EXPECT_EQ(window->WindowSize(), math::Vector2(300, 140));
    EXPECT_EQ(screen.Width(), 300);
    EXPECT_EQ(screen.Height(), 140);
    EXPECT_FLOAT_EQ(screen.PixelRatio(), 1);
    // A point near the bottom-left corner of the window lands near the bottom-left pixel.
    EXPECT_EQ(screen.WindowPointToPixel(10, 130), math::Vector2(10, 10));

    window->BeginFrame(Color::Black());
    window->DrawQuad(nullptr, Rect(280, 0, 20, 20), Color(1, 0, 0));  // the bottom-right corner
    window->EndFrame();
    const PixelBuffer frame = window->ReadPixels();
    ASSERT_EQ(frame.Width(), 300);
    ASSERT_EQ(frame.Height(), 140);
    EXPECT_TRUE(fixtures::IsColor(frame.At(290, 10), fixtures::kRed));
    EXPECT_TRUE(fixtures::IsColor(frame.At(250, 10), fixtures::kBlack));
    Screen::Instance().Reset();
}

TEST(ScreenTest, SafeAreaIsTheScreenUnlessOverriddenAndStaysInside) {
    Screen& screen = Screen::Instance();
    screen.Reset();
    screen.SetPixelSize(540, 960);
    EXPECT_EQ(screen.SafeArea(), Rect(0, 0, 540, 960));
    screen.SetSafeAreaOverride(Rect(0, 40, 540, 880));  // a notch at the top, a bar below
    EXPECT_EQ(screen.SafeArea(), Rect(0, 40, 540, 880));
    screen.SetSafeAreaOverride(Rect(-10, 900, 600, 200));
    EXPECT_EQ(screen.SafeArea(), Rect(0, 900, 540, 60));
    screen.SetSafeAreaOverride(std::nullopt);
    EXPECT_EQ(screen.SafeArea(), Rect(0, 0, 540, 960));
}

TEST(ScreenTest, WindowPointsBecomeYUpPixels) {
    Screen& screen = Screen::Instance();
    screen.Reset();
    screen.SetPixelSize(1080, 1920);
    screen.SetPixelRatio(2);  // a high-density display: 540 × 960 points
    EXPECT_EQ(screen.WindowPointToPixel(0, 0), math::Vector2(0, 1920));
    EXPECT_EQ(screen.WindowPointToPixel(540, 960), math::Vector2(1080, 0));
    EXPECT_EQ(screen.WindowPointToPixel(10, 900), math::Vector2(20, 120));
    screen.Reset();
}

}  // namespace
}  // namespace engine::render
