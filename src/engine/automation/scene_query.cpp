/*
 * Walks the object trees of the drawing canvases and lists what can be seen on screen.
 * VisibleObjects runs one Collect per canvas, which goes depth first, leaves out inactive or fully
 * transparent subtrees and records each object whose clipped rectangle still has area. Both
 * finders build a fresh list on every call and return a copy of the first match, so the topmost
 * canvas wins. The object and canvas pointers in an entry belong to the scene, not to the entry.
 */
#include "engine/automation/scene_query.h"

#include <algorithm>

#include "engine/render/rich_text.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::automation {

namespace {

// Rectangles that only touch do not overlap: x spans 0..10 and 10..20 give min.x = max.x = 10,
// hence the default rectangle.
math::Rect Intersect(const math::Rect& a, const math::Rect& b) {
    math::Vector2 min = math::Vector2::Max(a.Min(), b.Min());
    math::Vector2 max = math::Vector2::Min(a.Max(), b.Max());
    if (max.x <= min.x || max.y <= min.y) {
        return {};
    }
    return math::Rect::FromMinMax(min, max);
}

// The object's screen rectangle cut by the screen and by every enabled mask at or above it.
math::Rect ClippedRect(const scene::SceneObject& object) {
    const render::Screen& screen = render::Screen::Instance();
    math::Rect rect = Intersect(
        object.Transform().WorldRect(),
        math::Rect(0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())));
    // Starts at the object itself, so its own mask cuts it too. Stops once the width is gone, as
    // no further mask can bring area back.
    for (const scene::SceneObject* at = &object; at != nullptr && rect.width > 0;
         at = at->Parent()) {
        for (ui::RectMask* mask : at->GetComponents<ui::RectMask>()) {
            if (mask->IsActiveAndEnabled()) {
                rect = Intersect(rect, mask->ScreenRect());
            }
        }
    }
    return rect;
}

// A control answers for itself; an object without one, such as a plain label, takes the answer of
// the canvas groups.
bool IsInteractable(const scene::SceneObject& object) {
    if (ui::Selectable* control = object.GetComponent<ui::Selectable>()) {
        return control->IsInteractableInHierarchy();
    }
    return ui::CanvasGroup::IsInteractionAllowedAt(object);
}

std::string ShownText(const scene::SceneObject& object) {
    ui::Text* label = object.GetComponent<ui::Text>();
    if (label == nullptr || !label->IsEnabled()) {
        return {};
    }
    if (!label->IsRichText()) {
        return label->GetText();
    }
    return render::RichText::Parse(label->GetText()).PlainText();
}

// A nested canvas that sorts on its own is visited at its own order, not with its parent's.
bool IsSeparateCanvas(const scene::SceneObject& object, const ui::Canvas& current) {
    ui::Canvas* canvas = object.GetComponent<ui::Canvas>();
    return canvas != nullptr && canvas != &current && canvas->IsActiveAndEnabled() &&
           canvas->IsOverrideSorting();
}

// An object clipped to nothing is not recorded, but its children are still visited, because a
// child's rectangle may reach outside its parent's.
void Collect(scene::SceneObject& object, ui::Canvas& canvas, std::vector<VisibleObject>& out) {
    if (!object.IsActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    if (ui::CanvasGroup::AlphaAt(object) <= 0) {
        return;  // groups multiply down: nothing below can show either
    }
    math::Rect rect = ClippedRect(object);
    if (rect.width > 0 && rect.height > 0) {
        out.push_back({&object, &canvas, rect, IsInteractable(object), ShownText(object)});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        scene::SceneObject& child = object.Child(i);
        if (!IsSeparateCanvas(child, canvas)) {
            Collect(child, canvas, out);
        }
    }
}

}  // namespace

std::vector<VisibleObject> SceneQuery::VisibleObjects() {
    std::vector<ui::Canvas*> canvases = ui::Canvas::DrawingCanvases();
    std::reverse(canvases.begin(), canvases.end());  // topmost first
    std::vector<VisibleObject> found;
    for (ui::Canvas* canvas : canvases) {
        Collect(canvas->Object(), *canvas, found);
    }
    return found;
}

std::optional<VisibleObject> SceneQuery::FindByName(std::string_view name) {
    for (VisibleObject& entry : VisibleObjects()) {
        if (entry.object->Name() == name) {
            return entry;
        }
    }
    return std::nullopt;
}

// Entries without a label carry an empty text, so an empty search matches them too.
std::optional<VisibleObject> SceneQuery::FindByText(std::string_view text) {
    for (VisibleObject& entry : VisibleObjects()) {
        if (entry.text == text) {
            return entry;
        }
        // Reached when the shown text differs: a rich label "<b>Play</b>" matches "Play" above and
        // its tagged form here.
        ui::Text* label = entry.object->GetComponent<ui::Text>();
        if (label != nullptr && label->IsEnabled() && label->GetText() == text) {
            return entry;
        }
    }
    return std::nullopt;
}

// Climbs from the object and puts each parent in front: "Icon", "Button/Icon", "Root/Button/Icon".
std::string SceneQuery::PathOf(const scene::SceneObject& object) {
    std::string path = object.Name();
    for (const scene::SceneObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        path = at->Name() + "/" + path;
    }
    return path;
}

}  // namespace engine::automation
