// The ui-frame page built from the UI toolkit's widgets, sized to about one 540 × 960 screen as
// the plain drawing's page does: a canvas with a scaler, a scroll view
// whose content is a vertical layout of ten rows, each a horizontal layout of six pictures
// (every sixth a nine-slice panel), and two labels under each row (20 in all). A frame is the
// real frame loop's: input (with one pointer move, so the event system raycasts), layout, drawing
// through the UI renderer and presenting.

#include "widget_page_bench.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"

namespace bench::ui_frame {

namespace {

using engine::scene::SceneObject;
namespace ui = engine::ui;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Ten rows of six pictures and two labels give the plain page's 60 pictures and 20 labels. The
// ratio to plain drawing compares like with like only while both files agree, and AddRow also
// writes the 6 and the 2 out as numbers.
constexpr int kRows = 10;
constexpr int kPicturesPerRow = 6;
constexpr int kLabelsPerRow = 2;
constexpr int kWarmUp = 20;
constexpr int kFrames = 300;

const char* const kTexts[] = {
    "Download the add-on and open it in the game",
    "Загрузка… Скачайте дополнение и откройте его",
    "Configurações: baixe o complemento e abra-o",
    "¿Descargar? Descarga el complemento y ábrelo",
};

// Borrowed pointers to objects in the scene; they must not be used once the scene is cleared.
struct WidgetPage {
    SceneObject* content = nullptr;
    std::vector<ui::Text*> labels;
};

SceneObject& Child(const std::string& name, SceneObject& parent) {
    return SceneObject::Create(name, &parent);
}

// Adds the picture row and then its two labels as siblings under the content, so the column stacks
// them in that order. Labels are appended row by row: row 3, label 1 becomes index 7 and gets text
// 7 % 4 = 3, the same text RunFrame later picks for index 7.
void AddRow(SceneObject& content, const engine::render::SpriteLibrary& sprites,
            const std::vector<std::string>& names, int row, WidgetPage& page) {
    SceneObject& pictures = Child("Row" + std::to_string(row), content);
    auto& group = pictures.AddComponent<ui::HorizontalLayoutGroup>();
    group.SetSpacing(16);
    // The group sets its children's sizes, working from their layout elements: six widths of 88
    // and five gaps of 16 ask for 608 units.
    group.SetIsChildControlWidth(true);
    group.SetIsChildControlHeight(true);
    pictures.AddComponent<ui::LayoutElement>().SetPreferredHeight(88);
    for (int i = 0; i < kPicturesPerRow; ++i) {
        ui::Image& image = Child("Picture", pictures).AddComponent<ui::Image>();
        image.Object().AddComponent<ui::LayoutElement>().SetPreferredWidth(88);
        if (i == 0) {
            image.SetSprite(sprites.Get("panel"));
            image.SetType(ui::ImageType::Sliced);
        } else if (!names.empty()) {
            // Counts cells across the whole page as the plain drawing does: row 2, picture 3 is
            // cell 15, and with four names it takes name 3.
            image.SetSprite(sprites.Get(names[static_cast<size_t>(row * 6 + i) % names.size()]));
        }
    }
    for (int i = 0; i < kLabelsPerRow; ++i) {
        ui::Text& label = Child("Label", content).AddComponent<ui::Text>();
        label.SetText(kTexts[(row * 2 + i) % 4]);
        label.SetFontSize(28);
        page.labels.push_back(&label);
    }
}

WidgetPage BuildPage() {
    std::string error;
    const auto sprites =
        engine::render::SpriteLibrary::Load(engine::render::SpriteLibrary::DefaultFolder(), &error);
    std::vector<std::string> names = sprites.Names();
    std::erase(names, "panel");

    SceneObject& root = SceneObject::Create("Canvas");
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasScaler>();
    SceneObject& view = Child("Page", root);
    // Anchors at opposite corners with no size delta make the view fill the canvas.
    view.Transform().SetAnchors({0, 0}, {1, 1});
    view.Transform().SetSizeDelta({0, 0});
    // The same colour the plain page clears its frame to.
    view.AddComponent<ui::Image>().SetColor({0.08f, 0.09f, 0.12f, 1});
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    SceneObject& content = Child("Content", view);
    // Anchored along the view's top edge with the pivot at its own top, so the content spans the
    // width and grows downwards. Its zero height is replaced by the fitter below, from the
    // column's preferred height.
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    content.Transform().SetSizeDelta({0, 0});
    auto& column = content.AddComponent<ui::VerticalLayoutGroup>();
    column.SetPadding({20, 20, 20, 20});
    column.SetSpacing(8);
    column.SetIsChildControlWidth(true);
    column.SetIsChildControlHeight(true);
    content.AddComponent<ui::ContentSizeFitter>().SetVerticalFit(ui::FitMode::PreferredSize);
    scroll.SetContent(&content);

    WidgetPage page;
    page.content = &content;
    for (int row = 0; row < kRows; ++row) {
        AddRow(content, sprites, names, row, page);
    }
    return page;
}

enum class Change { None, Redraw, Text };

// The clock starts before the change is made, so setting the texts counts towards the frame's
// time.
double RunFrame(WidgetPage& page, int frame, Change change) {
    auto start = std::chrono::steady_clock::now();
    // Unchanged, a frame is not drawn; this draws it anyway, as an uncovered window does.
    if (change == Change::Redraw) {
        engine::render::Renderer::Active()->Invalidate();
    }
    if (change == Change::Text) {
        for (size_t i = 0; i < page.labels.size(); ++i) {
            page.labels[i]->SetText(std::string(kTexts[i % 4]) + " " +
                                    std::to_string((frame + static_cast<int>(i)) % 100) + "%");
        }
    }
    // A pointer that moves over the page makes the event system raycast, as a finger does.
    ui::EventSystem::Instance().InjectPointerMove({270.0f + static_cast<float>(frame % 7), 480});
    // A fixed step, so the time the scene sees does not depend on how fast the frames really run.
    engine::scene::FrameLoop::Instance().RunFrame(1.0 / 60.0);
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

// The warm-up uses the same change as the timed frames, so it also absorbs what the previous mode,
// or building the page, left to do.
double MedianFrameMs(WidgetPage& page, Change change) {
    for (int frame = 0; frame < kWarmUp; ++frame) {
        RunFrame(page, frame, change);
    }
    std::vector<double> times;
    for (int frame = 0; frame < kFrames; ++frame) {
        times.push_back(RunFrame(page, kWarmUp + frame, change));
    }
    std::nth_element(times.begin(), times.begin() + kFrames / 2, times.end());
    return times[kFrames / 2];
}

// Times each call by itself, with no warm-up. repeats must be at least 1, as the median is read at
// index repeats / 2.
template <class Work>
double MedianMs(int repeats, Work work) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    return times[static_cast<size_t>(repeats / 2)];
}

}  // namespace

// Needs an active renderer, and makes the calling thread the frame thread before any frame runs.
WidgetPageFigures MeasureWidgetPage() {
    engine::core::SynchronizationContext::FrameThread().BindToCurrentThread();
    ui::UISystem::EnsureInstalled();
    ui::UISystem::SetIsPresenting(true);
    WidgetPage page = BuildPage();

    WidgetPageFigures figures;
    // The two modes with unchanged texts come first, while the labels still hold the texts they
    // were built with; the text mode rewrites them, and the layout and raycast figures are then
    // taken with its last texts.
    figures.staticFrameMs = MedianFrameMs(page, Change::Redraw);
    figures.unchangedFrameMs = MedianFrameMs(page, Change::None);
    figures.changingFrameMs = MedianFrameMs(page, Change::Text);
    figures.layoutMs = MedianMs(
        200, [&] { ui::LayoutRebuilder::ForceRebuildLayoutImmediate(page.content->Transform()); });
    // MedianMs gives milliseconds, so 0.004 becomes 4 microseconds.
    figures.raycastUs = 1000 * MedianMs(2000, [] {
                            auto hits = ui::EventSystem::Instance().RaycastAll({270, 480});
                            (void)hits;
                        });

    // From here the page's pointers are dead; only the plain numbers in figures leave the
    // function.
    engine::scene::Scene::Instance().Clear();
    ui::UISystem::Reset();
    return figures;
}

}  // namespace bench::ui_frame
