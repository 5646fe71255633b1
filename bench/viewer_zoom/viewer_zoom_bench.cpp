// The screenshot viewer's picture while it zooms: a 1920 × 1080 picture in a ZoomablePicture on
// a 540 × 960 headless screen, zoomed in and out between 1× and 4× around an off-centre point a
// little every frame, through the real frame loop (input, layout, drawing, presenting). Beside
// it, the same scene standing still, and a 640 × 360 picture zooming. The headline is the 95th
// percentile frame while zooming the large picture, against the 16.7 ms of a 60 Hz frame.
// Prints "figure NAME VALUE UNIT", headline last.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/synchronization_context.h"
#include "engine/render/decoded_image.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"
#include "widgets/zoomable_picture.h"

namespace {

using engine::scene::SceneObject;
namespace ui = engine::ui;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kWarmUp = 30;
constexpr int kFrames = 600;

// A picture with detail everywhere (a gradient with a checker), as a photo has.
engine::render::SpritePtr Picture(int width, int height) {
    engine::render::DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            const bool isDark = ((x / 16) + (y / 16)) % 2 == 0;
            pixel[0] = static_cast<uint8_t>(x * 255 / width);
            pixel[1] = static_cast<uint8_t>(y * 255 / height);
            pixel[2] = isDark ? 60 : 200;
            pixel[3] = 255;
        }
    }
    return engine::render::Sprite::FromTexture(engine::render::Texture::FromDecoded(image));
}

widgets::ZoomablePicture& BuildViewer() {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& scaler = canvas.AddComponent<ui::CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    SceneObject& view = SceneObject::Create("ViewerViewport", &canvas);
    view.Transform().SetAnchors({0, 0}, {1, 1});
    view.Transform().SetSizeDelta({0, 0});
    view.AddComponent<ui::Image>().SetColor({0, 0, 0, 1});
    view.AddComponent<ui::RectMask>();
    auto& zoomable = view.AddComponent<widgets::ZoomablePicture>();
    SceneObject& picture = SceneObject::Create("ViewerPicture", &view);
    zoomable.SetPictureImage(&picture.AddComponent<ui::Image>());
    return zoomable;
}

struct Figures {
    double medianMs = 0;
    double p95Ms = 0;
};

// Each frame zooms by 3 % around a point off the centre, in to 4× and out to 1× again.
Figures Measure(widgets::ZoomablePicture& zoomable, bool isZooming) {
    const engine::math::Vector2 point{kWidth * 0.6f, kHeight * 0.55f};
    float factor = 1.03f;
    std::vector<double> times;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        if (isZooming) {
            const float zoom = zoomable.Zoom().Zoom();
            if (zoom >= widgets::PictureZoom::MaxZoom - 1e-3f) {
                factor = 1 / 1.03f;
            } else if (zoom <= widgets::PictureZoom::MinZoom + 1e-3f) {
                factor = 1.03f;
            }
            zoomable.ZoomAtScreenPoint(point, factor);
        }
        engine::scene::FrameLoop::Instance().RunFrame(1.0 / 60.0);
        if (frame >= kWarmUp) {
            times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100]};
}

}  // namespace

int main() {
    std::string error;
    auto renderer = engine::render::HeadlessRenderer::Create(kWidth, kHeight, &error);
    if (renderer == nullptr) {
        std::fprintf(stderr, "viewer-zoom: %s\n", error.c_str());
        return 1;
    }
    engine::core::SynchronizationContext::FrameThread().BindToCurrentThread();
    ui::UISystem::EnsureInstalled();
    ui::UISystem::SetIsPresenting(true);
    widgets::ZoomablePicture& zoomable = BuildViewer();

    zoomable.SetSprite(Picture(640, 360));
    const Figures small = Measure(zoomable, true);
    zoomable.SetSprite(Picture(1920, 1080));
    const Figures still = Measure(zoomable, false);
    const Figures large = Measure(zoomable, true);

    engine::scene::Scene::Instance().Clear();
    ui::UISystem::Reset();
    std::printf("figure viewer_still_1920_median_ms %.3f ms\n", still.medianMs);
    std::printf("figure viewer_zoom_640_median_ms %.3f ms\n", small.medianMs);
    std::printf("figure viewer_zoom_1920_median_ms %.3f ms\n", large.medianMs);
    std::printf("figure viewer_zoom_1920_vs_still %.2f x\n", large.medianMs / still.medianMs);
    std::printf("figure viewer_frame_budget_60hz_ms %.3f ms\n", 1000.0 / 60.0);
    std::printf("figure viewer_zoom_1920_p95_ms %.3f ms\n", large.p95Ms);
    return 0;
}
