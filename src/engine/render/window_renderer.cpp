/*
 * Owns a window and its renderer and, where render targets are supported, draws each frame into an
 * off-screen texture of the window's pixel size. EndFrame copies that texture to the window and
 * binds it again, so it stays the target between frames. RefreshSize follows the window's size,
 * rebuilds the texture when it no longer fits and passes pixel ratio and DPI to Screen. Without a
 * target, drawing goes straight to the window.
 */
#include "engine/render/window_renderer.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine::render {

// Target support must be known before RefreshSize, which creates the off-screen texture on the
// strength of it.
WindowRenderer::WindowRenderer(SDL_Window* window, SDL_Renderer* renderer)
    : Renderer(renderer), _window(window) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    _isTargetSupported = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    RefreshSize();
}

// Released in reverse order of creation: the texture belongs to the renderer, and the renderer
// draws into the window.
WindowRenderer::~WindowRenderer() {
    if (_target != nullptr) {
        SDL_DestroyTexture(_target);
    }
    if (Native() != nullptr) {
        SDL_DestroyRenderer(Native());
        ForgetNative();
    }
    SDL_DestroyWindow(_window);
}

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const WindowOptions& options,
                                                       std::string* error) {
    // Adds SDL's current error text to the reason and returns null, so that each failing step is a
    // single return.
    auto fail = [&](const std::string& reason) {
        const std::string text = reason + ": " + SDL_GetError();
        if (error != nullptr) {
            *error = text;
        }
        return nullptr;
    };
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("Cannot start SDL video");
    }
    uint32_t flags = SDL_WINDOW_SHOWN;
    if (options.isResizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.isHighDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window == nullptr) {
        return fail("Cannot create the window");
    }
    uint32_t rendererFlags =
        options.kind == RendererKind::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync == VSync::On) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    // Only an accelerated request gets a second try; for a software request it would repeat the
    // call that just failed.
    if (renderer == nullptr && options.kind == RendererKind::Accelerated) {
        // No GPU driver: the software renderer still draws every frame correctly.
        core::Log::Info(std::string("No accelerated renderer (") + SDL_GetError() +
                        "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        SDL_DestroyWindow(window);
        return fail("Cannot create a renderer for the window");
    }
    // From here the object owns both handles and its destructor releases them.
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(window, renderer));
}

uint32_t WindowRenderer::WindowId() const {
    return SDL_GetWindowID(_window);
}

math::Vector2 WindowRenderer::WindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Pixels per window unit: a window 800 units wide with 1600 pixels gives 2. A width of zero gives
// 1 instead of a division by zero.
float WindowRenderer::PixelRatio() const {
    const math::Vector2 points = WindowSize();
    return points.x > 0 ? static_cast<float>(Width()) / points.x : 1.0f;
}

void WindowRenderer::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

void WindowRenderer::RefreshSize() {
    int width = 0;
    int height = 0;
    // The window's own drawable size, never the renderer's output size: while the off-screen
    // target is bound (it is between frames, for screenshots), the software renderer reports
    // the target's size, so a resized window would go on showing the old frame stretched and
    // map the pointer through a wrong ratio.
    SDL_GetWindowSizeInPixels(_window, &width, &height);
    // Without a usable size the last size and target are kept, so no texture of zero size is asked
    // for.
    if (width <= 0 || height <= 0) {
        return;
    }
    if (width != Width() || height != Height()) {
        SetSize(width, height);
    }
    // Compared with the texture's own size, not with the size before this call. It comes after
    // SetSize because RebuildTarget reads Width() and Height().
    if (_isTargetSupported && (width != _targetWidth || height != _targetHeight)) {
        RebuildTarget();
    }
    Screen& screen = Screen::Instance();
    // Screen is shared by the whole process, so only the active renderer may write its values to
    // it.
    if (Active() == this) {
        screen.SetPixelRatio(PixelRatio());
        float dpi = 0;
        const int display = SDL_GetWindowDisplayIndex(_window);
        // When the display or its DPI cannot be read, Screen keeps the DPI it had.
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
            screen.SetDpi(dpi);
        }
    }
}

void WindowRenderer::RebuildTarget() {
    // The old texture may be the bound target, so it is unbound before it is destroyed.
    SDL_SetRenderTarget(Native(), nullptr);
    if (_target != nullptr) {
        SDL_DestroyTexture(_target);
        _target = nullptr;
    }
    _target = SDL_CreateTexture(Native(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                Width(), Height());
    if (_target == nullptr) {
        core::Log::Error(std::string("No off-screen target; screenshots read the window: ") +
                         SDL_GetError());
        // Stops RefreshSize from trying again on each call; with _target null, EndFrame takes its
        // direct path.
        _isTargetSupported = false;
        return;
    }
    // The copy to the window must replace what is there, alpha included, not blend with the
    // previous contents.
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
    _targetWidth = Width();
    _targetHeight = Height();
    // Bound between frames, as EndFrame leaves it.
    SDL_SetRenderTarget(Native(), _target);
}

// The order matters: the window has to be the target for both the copy and the base class's
// EndFrame, and the off-screen texture is bound again only after them.
void WindowRenderer::EndFrame() {
    if (_target == nullptr) {
        Renderer::EndFrame();
        return;
    }
    SDL_Renderer* renderer = Native();
    SDL_SetRenderTarget(renderer, nullptr);
    // A clip rectangle left on the window would cut off part of the copied frame.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, _target, nullptr, nullptr);
    Renderer::EndFrame();
    // Back to the off-screen frame, so reading pixels between frames sees the last one.
    SDL_SetRenderTarget(renderer, _target);
}

}  // namespace engine::render
