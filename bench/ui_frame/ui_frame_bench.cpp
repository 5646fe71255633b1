// The cost of one headless 540 × 960 frame of a page: 60 pictures and 20 text labels, with the
// labels' text unchanged (cached textures) and with every label's text changing each frame
// (layout and glyph drawing every frame). Prints "figure NAME VALUE UNIT", headline last.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/render/rendered_text.h"
#include "engine/render/sprite_library.h"
#include "widget_page_bench.h"

namespace {

using namespace engine::render;
using engine::math::Color;
using engine::math::Rect;
using engine::math::Vector2;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kPictures = 60;
constexpr int kLabels = 20;
// Warm-up frames are drawn but their times are thrown away, so first-time work such as filling
// caches stays out of the median.
constexpr int kWarmUp = 20;
constexpr int kFrames = 300;

// Labels pick a text by index modulo 4, so each string lands on five of the twenty labels.
// DrawFrame writes that 4 out, so adding a string here has no effect until it changes too.
const char* const kTexts[] = {
    "Download the add-on and open it in the game",
    "Загрузка… Скачайте дополнение и откройте его",
    "Configurações: baixe o complemento e abra-o",
    "¿Descargar? Descarga el complemento y ábrelo",
};

// Lives across frames: each RenderedText keeps what it made in the last frame, which is what the
// unchanged-text figure relies on. DrawFrame indexes labels up to kLabels - 1, so the vector is
// sized here and not grown later.
struct Page {
    std::vector<SpritePtr> pictures;
    SpritePtr panel;
    std::vector<RenderedText> labels = std::vector<RenderedText>(kLabels);
    TextSettings settings;
};

// A failed sprite load is reported but does not stop the run; DrawFrame skips cells for which it
// has no sprite.
Page MakePage() {
    Page page;
    std::string error;
    const SpriteLibrary library = SpriteLibrary::Load(SpriteLibrary::DefaultFolder(), &error);
    if (!error.empty()) {
        std::fprintf(stderr, "ui-frame: %s", error.c_str());
    }
    for (const std::string& name : library.Names()) {
        // The panel is kept out of the plain pictures because DrawFrame stretches it as a
        // nine-slice instead.
        if (name != "panel") {
            page.pictures.push_back(library.Get(name));
        }
    }
    page.panel = library.Get("panel");
    page.settings.fontSize = 22;
    page.settings.color = Color(0.95f, 0.95f, 1.0f);
    return page;
}

// One frame: a card grid of pictures (every sixth a nine-slice panel), then the labels.
double DrawFrame(HeadlessRenderer& renderer, Page& page, int frame, bool isTextChanging) {
    const auto start = std::chrono::steady_clock::now();
    renderer.BeginFrame(Color(0.08f, 0.09f, 0.12f));
    for (int i = 0; i < kPictures; ++i) {
        // Six columns 88 apart and ten rows 94 apart: the last cell, i = 59, is column 5, row 9,
        // at (450, 856), and ends at (530, 936), inside the 540 × 960 frame.
        const Rect cell(static_cast<float>(10 + (i % 6) * 88),
                        static_cast<float>(10 + (i / 6) * 94), 80, 80);
        if (i % 6 == 0 && page.panel != nullptr) {
            renderer.DrawNineSlice(*page.panel, Quad::FromRect(cell), Color(0.2f, 0.22f, 0.3f),
                                   0.5f);
        } else if (!page.pictures.empty()) {
            const SpritePtr& sprite = page.pictures[static_cast<size_t>(i) % page.pictures.size()];
            renderer.DrawQuad(sprite.get(), Quad::FromRect(cell), Color::White());
        }
    }
    for (int i = 0; i < kLabels; ++i) {
        std::string text = kTexts[i % 4];
        if (isTextChanging) {
            // For frame 20 and label 3 this appends " 23%". The number differs from the previous
            // frame's on every label and comes round again only after 100 frames.
            text += " " + std::to_string((frame + i) % 100) + "%";
        }
        const Vector2 box(250, 60);
        RenderedText& label = page.labels[static_cast<size_t>(i)];
        label.Update(text, page.settings, box);
        // Two columns and ten rows, with y falling by 90 per row: label 0 is at (10, 860) and
        // label 19 at (280, 50).
        const Rect place(static_cast<float>(10 + (i % 2) * 270),
                         static_cast<float>(950 - (i / 2 + 1) * 90), box.x, box.y);
        label.Draw(renderer, Quad::FromRect(place), Color::White());
    }
    renderer.EndFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double MedianFrameMs(HeadlessRenderer& renderer, Page& page, bool isTextChanging) {
    for (int frame = 0; frame < kWarmUp; ++frame) {
        DrawFrame(renderer, page, frame, isTextChanging);
    }
    std::vector<double> times;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Frame numbers carry on from the warm-up (19, then 20), so the first timed frame also
        // gets a new text.
        times.push_back(DrawFrame(renderer, page, kWarmUp + frame, isTextChanging));
    }
    // Only the middle element has to be in its sorted place, so a full sort is not needed; of 300
    // times this is index 150, the upper of the two middle ones.
    std::nth_element(times.begin(), times.begin() + kFrames / 2, times.end());
    return times[kFrames / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // --screenshot FILE keeps a PNG of the last frame, to look at what was measured.
    const std::string screenshot =
        argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    std::string error;
    auto renderer = HeadlessRenderer::Create(kWidth, kHeight, &error);
    if (renderer == nullptr) {
        std::fprintf(stderr, "ui-frame: %s\n", error.c_str());
        return 1;
    }
    Page page = MakePage();
    const double still = MedianFrameMs(*renderer, page, false);
    const double changing = MedianFrameMs(*renderer, page, true);
    // Saved before the widget page runs, because that page draws on the same active renderer; the
    // picture is therefore the last frame with changing text. A failed save is reported and the
    // figures are still printed.
    if (!screenshot.empty() && !renderer->SaveScreenshot(screenshot, &error)) {
        std::fprintf(stderr, "ui-frame: %s\n", error.c_str());
    }
    // The same page from widgets, through the frame loop (layout, raycast, UI drawing).
    const bench::ui_frame::WidgetPageFigures widgets = bench::ui_frame::MeasureWidgetPage();
    std::printf("figure ui_frame_static_ms %.3f ms\n", still);
    std::printf("figure ui_frame_text_changing_vs_static %.2f x\n", changing / still);
    std::printf("figure ui_widget_page_static_ms %.3f ms\n", widgets.staticFrameMs);
    std::printf("figure ui_widget_page_unchanged_ms %.3f ms\n", widgets.unchangedFrameMs);
    std::printf("figure ui_widget_page_text_changing_ms %.3f ms\n", widgets.changingFrameMs);
    std::printf("figure ui_widget_page_vs_plain_drawing %.2f x\n", widgets.staticFrameMs / still);
    std::printf("figure ui_widget_page_layout_ms %.3f ms\n", widgets.layoutMs);
    std::printf("figure ui_widget_page_raycast_us %.2f us\n", widgets.raycastUs);
    std::printf("figure ui_frame_text_changing_ms %.3f ms\n", changing);
    return 0;
}
