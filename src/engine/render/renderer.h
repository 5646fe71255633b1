#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/fill_method.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/quad.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FPoint;
struct SDL_FRect;

namespace engine::render {

// Counters of the current (or, after EndFrame, the last) frame.
struct FrameStats {
    int drawCalls = 0;  // SDL draw calls issued
    int culled = 0;     // draws skipped as wholly clipped or off screen
    int frames = 0;     // frames ended (presented) by this renderer
    int unchanged = 0;  // recorded frames neither drawn nor presented: nothing visible changed
};

// Draws what it is told, in screen pixels with y up and the origin at the bottom-left. The one
// conversion to SDL's y-down pixels happens in this class (ToSdl). Two backends share it:
// WindowRenderer (a real window) and HeadlessRenderer (a software renderer on a surface).
//
// Frame: BeginFrame(clear) → Draw… / PushClip / PopClip → EndFrame (presents).
// Or, to draw only what changed: BeginRecording(clear) → the same draws → PresentRecording.
// Colours: the tint multiplies the picture's colour and alpha; the UI passes canvas-group alpha
// multiplied into tint.a. A null sprite draws the tint as a solid colour.
// Frame thread only.
class Renderer {
public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer created last and still alive (textures upload to it eagerly); null if none.
    static Renderer* Active();

    void BeginFrame(math::Color clearColor);
    // A sprite (or, when null, a solid colour) stretched over the quad.
    void DrawQuad(const Sprite* sprite, const Quad& quad, math::Color tint);
    void DrawQuad(const Sprite* sprite, const math::Rect& rect, math::Color tint);
    // Corners keep their pixel size (border × borderScale) while the middle stretches; when the
    // quad is smaller than the two borders together, the borders shrink in proportion.
    void DrawNineSlice(const Sprite& sprite, const Quad& quad, math::Color tint,
                       float borderScale = 1);
    // The part of the sprite that amount (0..1) uncovers, as a filled image shows it.
    void DrawFilled(const Sprite* sprite, const Quad& quad, math::Color tint, FillMethod method,
                    float amount, FillOrigin origin = FillOrigin::Default,
                    FillDirection direction = FillDirection::Clockwise);
    // A whole texture (rendered text, for example) over the quad.
    void DrawTexture(const Texture& texture, const Quad& quad, math::Color tint);

    // Clipping rectangles in screen pixels; each push intersects with the one below it.
    void PushClip(const math::Rect& rect);
    void PopClip();
    // The clip in force: the whole target when nothing is pushed.
    math::Rect CurrentClip() const;
    size_t ClipDepth() const { return _clips.size(); }

    // Size of the drawing target in pixels (the window's drawable size for a window).
    math::Vector2 PixelSize() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Re-reads the target size now (a window was resized), so the frame that follows lays out
    // and hit-tests at the size it is drawn at; BeginFrame does the same.
    void SyncSize() { RefreshSize(); }

    // Presents the frame.
    virtual void EndFrame();
    // Inside a frame, also while recording one.
    bool IsInFrame() const { return _isInFrame; }

    // Between BeginRecording and PresentRecording the draws are kept and fingerprinted instead
    // of drawn: every input of every draw (corners, tints, fills, clips, the clear colour, and
    // each picture by its serial, version and region). PresentRecording then draws and presents
    // them, unless they are exactly what the last presented frame drew, on a target of the same
    // size, with nothing invalidated since: then nothing is drawn or presented and the last
    // picture stays (reading pixels still gives it). True when it presented.
    void BeginRecording(math::Color clearColor);
    bool PresentRecording();
    bool IsRecording() const { return _isRecording; }
    // The next recording is presented even when unchanged (the window was exposed or resized,
    // the target was lost).
    void Invalidate();

    // The pixels drawn so far in this frame, or of the last frame once it ended.
    PixelBuffer ReadPixels();
    // PNG of the same pixels; false with the reason in *error.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

    const FrameStats& Stats() const { return _stats; }
    SDL_Renderer* Native() const { return _renderer; }
    uint64_t Id() const { return _id; }

    // True while a renderer with that id exists (textures use it to free their copies safely).
    static bool IsAlive(uint64_t rendererId);

protected:
    explicit Renderer(SDL_Renderer* renderer);
    // Re-reads the target size (windows resize); called by BeginFrame.
    virtual void RefreshSize();
    // The texture that receives drawing, when the backend draws off screen first (null = the
    // renderer's own target).
    virtual SDL_Texture* DrawTarget() const { return nullptr; }
    void SetSize(int width, int height);
    // Swaps in another SDL renderer (the old one is destroyed) under a new id, so textures
    // rebuild their copies for it.
    void ReplaceNative(SDL_Renderer* renderer);
    // The SDL renderer was destroyed by the subclass; the base must not destroy it again.
    void ForgetNative() { _renderer = nullptr; }

private:
    enum class DrawKind : uint8_t { Quad, NineSlice, Filled, Texture, PushClip, PopClip };
    // One recorded call; the pointers stay valid until PresentRecording, as nothing else runs
    // in between.
    struct RecordedDraw {
        DrawKind kind = DrawKind::Quad;
        const Sprite* sprite = nullptr;
        const Texture* texture = nullptr;
        Quad quad{};
        math::Color tint{};
        float value = 0;  // the border scale or the fill amount
        FillMethod method{};
        FillOrigin origin{};
        FillDirection direction{};
        math::Rect clip{};
    };

    void Record(const RecordedDraw& draw);
    void Replay(const RecordedDraw& draw);

    struct Vertex {
        float x, y;  // screen pixels, y up
        float u, v;  // texture fractions, v up
    };

    void DrawTexturedQuad(const Texture& picture, const Quad& quad, const math::Rect& uvRect,
                          math::Color tint);
    void DrawPolygon(SDL_Texture* texture, const std::vector<Vertex>& fan, math::Color tint);
    bool IsCulled(const math::Rect& bounds);
    SDL_Texture* NativeOf(const Texture& texture);
    math::Rect UvRectOf(const Sprite& sprite) const;
    void ApplyClip();
    SDL_FPoint ToSdlPoint(math::Vector2 point) const;
    SDL_FRect ToSdlRect(const math::Rect& rect) const;

    SDL_Renderer* _renderer = nullptr;
    uint64_t _id = 0;
    int _width = 0;
    int _height = 0;
    bool _isInFrame = false;
    std::vector<math::Rect> _clips;
    FrameStats _stats;

    bool _isRecording = false;
    math::Color _recordedClear{};
    std::vector<RecordedDraw> _recorded;
    uint64_t _recordedPrint = 0;
    int _recordedCulled = 0;
    uint64_t _presentedPrint = 0;
    int _presentedWidth = 0;
    int _presentedHeight = 0;
    bool _isPresentedStale = true;
};

}  // namespace engine::render
