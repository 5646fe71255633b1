/*
 * Describes the current scene as JSON for scripts and tests. ToJson writes the clock, screen and
 * canvases, then passes each object from SceneQuery::VisibleObjects to WriteObject, which adds the
 * parts that depend on its components: text fit, links and control state. The helpers share one
 * JsonWriter and write members into the object that is open at the time, so they must be called
 * between its BeginObject and EndObject. WriteFile saves the same text through a temporary file.
 */
#include "engine/automation/scene_dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "engine/automation/json_writer.h"
#include "engine/automation/scene_query.h"
#include "engine/core/clock.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text_layout.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::automation {

namespace {

// "engine::ui::Button" → "Button".
std::string ShortTypeName(const scene::Component& component) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so the derived
    // component is named and not the base class.
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, which has to go back through std::free and not
    // delete. If it fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void WriteVector(JsonWriter& json, std::string_view key, float x, float y) {
    json.Key(key).BeginObject().Key("x").Number(x).Key("y").Number(y).EndObject();
}

// Adds keys just for the controls the object has, so a reader must expect them to be absent.
void WriteControlState(JsonWriter& json, const scene::SceneObject& object) {
    if (auto* toggle = object.GetComponent<ui::Toggle>()) {
        json.Key("isOn").Bool(toggle->IsOn());
    }
    if (auto* slider = object.GetComponent<ui::Slider>()) {
        json.Key("value").Number(slider->Value());
    }
    if (auto* dropdown = object.GetComponent<ui::Dropdown>()) {
        json.Key("value").Integer(dropdown->Value());
        json.Key("expanded").Bool(dropdown->IsExpanded());
    }
    if (auto* scroll = object.GetComponent<ui::ScrollRect>()) {
        math::Vector2 position = scroll->NormalizedPosition();
        WriteVector(json, "normalizedPosition", position.x, position.y);
    }
}

// The middle of each link's first piece on screen, so a script or test can click a link.
void WriteLinks(JsonWriter& json, const scene::SceneObject& object, float ratio) {
    ui::Text* label = object.GetComponent<ui::Text>();
    if (label == nullptr || !label->IsRichText()) {
        return;
    }
    const render::TextLayout& layout = label->Layout();
    // Guards the division below against a label whose canvas scale is not set to a positive value.
    float scale = label->CanvasScale() > 0 ? label->CanvasScale() : 1;
    math::Vector2 origin = label->Transform().Rect().Min();
    // A link that wraps or changes style is split into several runs; remembering its id keeps it
    // to one entry, placed at the first run.
    std::vector<std::string> seen;
    bool isOpen = false;
    for (const render::TextLine& line : layout.Lines()) {
        for (const render::GlyphRun& run : line.runs) {
            if (run.linkId.empty() ||
                std::find(seen.begin(), seen.end(), run.linkId) != seen.end()) {
                continue;
            }
            // The array is opened at the first link found, so a label without links gets no
            // "links" key at all.
            if (!isOpen) {
                json.Key("links").BeginArray();
                isOpen = true;
            }
            seen.push_back(run.linkId);
            // Layout positions are divided by the canvas scale to bring them to the label's own
            // units, then offset from the corner of its rectangle and transformed to the screen.
            math::Vector2 screen =
                label->Transform().TransformPoint(origin + run.rect.Center() / scale);
            float height = static_cast<float>(render::Screen::Instance().Height());
            json.BeginObject().Key("id").String(run.linkId);
            WriteVector(json, "center", screen.x, screen.y);
            // Screen pixels run upwards and window points downwards, so y is flipped before
            // dividing. With height 1920, ratio 2 and y 1500 the result is (1920 - 1500) / 2 =
            // 210.
            WriteVector(json, "windowCenter", screen.x / ratio, (height - screen.y) / ratio);
            json.EndObject();
        }
    }
    if (isOpen) {
        json.EndArray();
    }
}

// The room a label's text takes against its rectangle, both in screen pixels before the masks
// clip them, so a test can tell a label whose text runs out of its rectangle.
void WriteTextFit(JsonWriter& json, const scene::SceneObject& object) {
    ui::Text* label = object.GetComponent<ui::Text>();
    if (label == nullptr) {
        return;
    }
    const render::TextLayout& layout = label->Layout();
    const math::Vector2 box = layout.Box();
    const math::Vector2 content = layout.ContentSize();
    WriteVector(json, "textBox", box.x, box.y);
    WriteVector(json, "textSize", content.x, content.y);
    // One pixel of slack absorbs rounding: in a box 100 wide, content of 100.8 fits and 101.5
    // overflows. An empty text never counts as overflowing, whatever size its layout reports.
    const bool isOverflowing =
        !label->GetText().empty() && (content.x > box.x + 1 || content.y > box.y + 1);
    json.Key("textOverflows").Bool(isOverflowing);
}

void WriteObject(JsonWriter& json, const VisibleObject& entry) {
    const render::Screen& screen = render::Screen::Instance();
    const scene::SceneObject& object = *entry.object;
    math::Vector2 center = entry.Center();
    // Falls back to 1 so that the window coordinates here and in WriteLinks never divide by zero.
    float ratio = screen.PixelRatio() > 0 ? screen.PixelRatio() : 1;
    json.BeginObject();
    json.Key("name").String(object.Name());
    json.Key("path").String(SceneQuery::PathOf(object));
    json.Key("canvas").String(entry.canvas->Object().Name());
    json.Key("sortingOrder").Integer(entry.canvas->SortingOrder());
    json.Key("active").Bool(object.IsActiveInHierarchy());
    json.Key("interactable").Bool(entry.isInteractable);
    json.Key("rect").BeginObject();
    json.Key("x").Number(entry.screenRect.x).Key("y").Number(entry.screenRect.y);
    json.Key("width").Number(entry.screenRect.width).Key("height").Number(entry.screenRect.height);
    json.EndObject();
    WriteVector(json, "center", center.x, center.y);
    // The same flip and scaling as for links: points from the top left of the window, next to
    // "center" in pixels from the bottom left.
    WriteVector(json, "windowCenter", center.x / ratio,
                (static_cast<float>(screen.Height()) - center.y) / ratio);
    json.Key("components").BeginArray();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        json.String(ShortTypeName(object.ComponentAt(i)));
    }
    json.EndArray();
    // Tests for the component and not for a non-empty text, so an empty label still shows "text"
    // and its fit.
    if (object.GetComponent<ui::Text>() != nullptr) {
        json.Key("text").String(entry.text);
        WriteTextFit(json, object);
        WriteLinks(json, object, ratio);
    }
    WriteControlState(json, object);
    json.EndObject();
}

}  // namespace

std::string SceneDump::ToJson() {
    const core::Clock& clock = core::Clock::Instance();
    const render::Screen& screen = render::Screen::Instance();
    JsonWriter json;
    json.BeginObject();
    json.Key("frame").Integer(clock.FrameCount());
    // Frames drawn and presented: frames in which nothing visible changed are not.
    const render::Renderer* renderer = render::Renderer::Active();
    // Without a renderer the count is 0, so the key is present in either case.
    json.Key("presented").Integer(renderer != nullptr ? renderer->Stats().frames : 0);
    json.Key("time").Number(clock.UnscaledTime());
    json.Key("timeScale").Number(clock.TimeScale());
    json.Key("screen").BeginObject();
    json.Key("width").Integer(screen.Width()).Key("height").Integer(screen.Height());
    json.Key("pixelRatio").Number(screen.PixelRatio());
    json.EndObject();

    std::vector<ui::Canvas*> canvases = ui::Canvas::DrawingCanvases();
    // Reversed so that the canvas DrawingCanvases lists last comes first in the dump.
    std::reverse(canvases.begin(), canvases.end());
    json.Key("canvases").BeginArray();
    for (ui::Canvas* canvas : canvases) {
        json.BeginObject();
        json.Key("name").String(canvas->Object().Name());
        json.Key("sortingOrder").Integer(canvas->SortingOrder());
        json.Key("scaleFactor").Number(canvas->ScaleFactor());
        json.EndObject();
    }
    json.EndArray();

    json.Key("objects").BeginArray();
    for (const VisibleObject& entry : SceneQuery::VisibleObjects()) {
        WriteObject(json, entry);
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

// Returns false with the reason in *error, if given. A failed write or rename may leave the
// ".partial" file behind, while the target keeps its earlier content.
bool SceneDump::WriteFile(const std::filesystem::path& path, std::string* error) {
    std::error_code code;
    if (path.has_parent_path()) {
        // A failure here is not reported by itself: the file below then cannot be opened, and that
        // is what the caller hears about.
        std::filesystem::create_directories(path.parent_path(), code);
    }
    // Written beside and renamed, so a reader polling for the file never sees half of it.
    std::filesystem::path partial = path;
    // Appended to the full name, so "out/a.json" goes through "out/a.json.partial". Staying in the
    // same directory lets the rename swap the file in one step.
    partial += ".partial";
    {
        // The inner block closes the stream, and so flushes it, before the rename. A failed open
        // also leaves the stream in a failed state, so the check after writing covers both.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << ToJson() << '\n';
        if (!file) {
            if (error) {
                *error = "cannot write '" + path.string() + "'";
            }
            return false;
        }
    }
    // Replaces an existing target, so repeated dumps to one path work. The call sets code afresh,
    // clearing what create_directories left in it.
    std::filesystem::rename(partial, path, code);
    if (code) {
        if (error) {
            *error = "cannot write '" + path.string() + "': " + code.message();
        }
        return false;
    }
    return true;
}

}  // namespace engine::automation
