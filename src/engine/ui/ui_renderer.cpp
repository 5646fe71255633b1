/*
 * Draws each canvas's object tree in one pass over the frame, with registered drawers slotted
 * between canvases by sorting order. Draw merges the two sequences and hands each canvas to
 * DrawTree, which recurses with the alpha gathered so far and adds to one graphic count shared by
 * all canvases. Drawers are not included in that count.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>

#include "engine/core/service_slots.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {

namespace {

// Parents before children, the last child on top; a group's alpha multiplies into everything
// below it and a mask clips its whole subtree. A fully transparent subtree is skipped.
// The components are scanned in place rather than gathered into lists: this runs for every
// object in every frame.
void DrawTree(scene::SceneObject& object, const Canvas& canvas, float alpha,
              render::Renderer& renderer, int& count) {
    if (!object.IsActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    const size_t componentCount = object.ComponentCount();
    for (size_t i = 0; i < componentCount; ++i) {
        scene::Component& component = object.ComponentAt(i);
        // A nested canvas with its own sorting is left out with its whole subtree, as it is drawn
        // at its own place in the order. The comparison with the current canvas lets the root of
        // this walk through.
        if (auto* own = dynamic_cast<Canvas*>(&component);
            own != nullptr && own != &canvas && own->IsEnabled() && own->IsOverrideSorting()) {
            return;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(&component); group && group->IsEnabled()) {
            // Done in a pass before any drawing, so a group affects graphics on its own object
            // whatever the component order. Groups multiply: 0.5 inside 0.5 gives 0.25. Alpha is
            // passed by value, so siblings are unaffected.
            alpha *= group->Alpha();
        }
    }
    if (alpha <= 0) {
        return;
    }
    int clips = 0;
    for (size_t i = 0; i < componentCount; ++i) {
        scene::Component& component = object.ComponentAt(i);
        if (auto* graphic = dynamic_cast<Graphic*>(&component)) {
            if (graphic->IsEnabled()) {
                graphic->Draw(renderer, alpha);
                ++count;
            }
        }
    }
    // Clips are pushed after this object's own graphics are drawn, so they apply to its children
    // only.
    for (size_t i = 0; i < componentCount; ++i) {
        if (auto* mask = dynamic_cast<RectMask*>(&object.ComponentAt(i));
            mask && mask->IsEnabled()) {
            renderer.PushClip(mask->ScreenRect());
            ++clips;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        DrawTree(object.Child(i), canvas, alpha, renderer, count);
    }
    // Pops exactly as many clips as were pushed, so the renderer's clip stack is balanced before
    // the next sibling.
    for (int i = 0; i < clips; ++i) {
        renderer.PopClip();
    }
}

}  // namespace

UIRenderer& UIRenderer::Instance() {
    return core::ServiceSlots::Engine().Get<UIRenderer>(
        [] { return std::unique_ptr<UIRenderer>(new UIRenderer()); },
        core::ServiceSlots::AtExit::Keep);
}

void UIRenderer::Draw(render::Renderer& renderer) {
    int count = 0;
    std::vector<Canvas*> canvases = Canvas::DrawingCanvases();
    // A copy, so a drawer may add or remove drawers while it runs; the change shows in the next
    // Draw. The stable sort keeps registration order among equal sorting orders.
    std::vector<Drawer> drawers = _drawers;
    std::stable_sort(drawers.begin(), drawers.end(), [](const Drawer& a, const Drawer& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    size_t nextDrawer = 0;
    for (Canvas* canvas : canvases) {
        // Relies on the canvases coming in ascending order. The strict comparison puts a drawer
        // after canvases of equal order: canvases 0 and 10 with drawers 0 and 5 give canvas 0,
        // drawer 0, drawer 5, canvas 10.
        while (nextDrawer < drawers.size() &&
               drawers[nextDrawer].sortingOrder < canvas->SortingOrder()) {
            drawers[nextDrawer++].draw(renderer);
        }
        // A nested canvas starts with the alpha of the groups above it.
        scene::SceneObject& object = canvas->Object();
        const float inherited =
            object.Parent() != nullptr ? CanvasGroup::AlphaAt(*object.Parent()) : 1.0f;
        DrawTree(object, *canvas, inherited, renderer, count);
    }
    // Draws what sorts at or above the last canvas, or every drawer when there is no canvas.
    for (; nextDrawer < drawers.size(); ++nextDrawer) {
        drawers[nextDrawer].draw(renderer);
    }
    _lastGraphicCount = count;
}

DrawerId UIRenderer::AddDrawer(int sortingOrder, std::function<void(render::Renderer&)> drawer) {
    const DrawerId id = _nextId++;
    _drawers.push_back({id, sortingOrder, std::move(drawer)});
    return id;
}

void UIRenderer::RemoveDrawer(DrawerId id) {
    std::erase_if(_drawers, [id](const Drawer& drawer) { return drawer.id == id; });
}

void UIRenderer::Reset() {
    // The id counter keeps running, so an id from before the reset does not match a drawer added
    // later.
    _drawers.clear();
    _lastGraphicCount = 0;
}

}  // namespace engine::ui
