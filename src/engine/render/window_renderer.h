#pragma once

#include <memory>
#include <string>

#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Texture;

namespace engine::render {

enum class RendererKind { Accelerated, Software };
enum class VSync { On, Off };

struct WindowOptions {
    std::string title = "Add-on Catalogue";
    int width = 540;  // window points (phone-shaped portrait by default)
    int height = 960;
    RendererKind kind = RendererKind::Accelerated;
    VSync vsync = VSync::On;
    bool isResizable = true;
    bool isHighDpi = true;
};

// A real SDL window with an SDL_Renderer. Drawing goes to an off-screen target texture that is
// copied to the window on EndFrame, so a screenshot or ReadPixels sees the last complete frame
// at any time (the window's own back buffer is undefined after presenting). Falls back to
// drawing straight into the window when the renderer has no target textures.
class WindowRenderer : public Renderer {
public:
    ~WindowRenderer() override;
    // Initialises SDL's video subsystem if needed. Null with the reason in *error.
    static std::unique_ptr<WindowRenderer> Create(const WindowOptions& options,
                                                  std::string* error = nullptr);

    void EndFrame() override;

    SDL_Window* Window() const { return _window; }
    uint32_t WindowId() const;
    // The window's size in points (what SDL's mouse events use).
    math::Vector2 WindowSize() const;
    // Drawable pixels per window point (2 on a high-DPI display, else 1).
    float PixelRatio() const;
    void SetTitle(const std::string& title);

protected:
    void RefreshSize() override;
    SDL_Texture* DrawTarget() const override { return _target; }

private:
    WindowRenderer(SDL_Window* window, SDL_Renderer* renderer);
    void RebuildTarget();

    SDL_Window* _window = nullptr;
    SDL_Texture* _target = nullptr;
    bool _isTargetSupported = false;
    int _targetWidth = 0;
    int _targetHeight = 0;
};

}  // namespace engine::render
