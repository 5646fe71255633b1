/*
 * Keeps a registry of enabled canvases and derives drawing order, camera and scale from it and
 * from the object hierarchy. OnEnable numbers and registers a canvas and OnDisable removes it;
 * DrawingCanvases filters and sorts that registry. Questions about nesting climb through
 * CanvasAbove, and ScaleFactor reads back the scale that FitToScreen wrote on the root.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

uint64_t& NextEnableSequence() {
    static uint64_t sequence = 0;
    return sequence;
}

// Starts at the parent because GetComponentInParent also considers the object it is called on.
Canvas* CanvasAbove(const scene::SceneObject& object) {
    scene::SceneObject* parent = object.Parent();
    return parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

CanvasCamera* Canvas::WorldCamera() const {
    if (CanvasCamera* own = _worldCamera.Get()) {
        return own;
    }
    Canvas* above = CanvasAbove(Object());
    return above != nullptr ? above->WorldCamera() : nullptr;
}

void Canvas::SetWorldCamera(CanvasCamera* camera) {
    _worldCamera = camera;
}

bool Canvas::IsRootCanvas() const {
    return CanvasAbove(Object()) == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Canvas* above = CanvasAbove(Object()); above != nullptr;
         above = CanvasAbove(above->Object())) {
        root = above;
    }
    return *root;
}

// Climbs to the first overriding canvas or the root. For a plain canvas inside an overriding one
// of order 10, under a root of order 0, RenderOrder() is 10.
Canvas& Canvas::SortingCanvas() {
    Canvas* canvas = this;
    while (!canvas->_isOverrideSorting) {
        Canvas* above = CanvasAbove(canvas->Object());
        if (above == nullptr) {
            break;
        }
        canvas = above;
    }
    return *canvas;
}

int Canvas::RenderOrder() {
    return SortingCanvas().SortingOrder();
}

float Canvas::ScaleFactor() {
    const float scale = RootCanvas().Transform().LocalScale().x;
    // A zero or negative scale is reported as 1, so the result can be used as a divisor.
    return scale > 0 ? scale : 1;
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) {
        return;
    }
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float factor = scaler != nullptr && scaler->IsEnabled() ? scaler->ScaleFactor() : 1;
    scene::RectTransform& transform = Transform();
    transform.SetAnchors({0, 0}, {0, 0});
    transform.SetPivot({0, 0});
    transform.SetAnchoredPosition({0, 0});
    transform.SetLocalRotation(0);
    transform.SetLocalScale(math::Vector3(factor, factor, 1));
    // A 1920 × 1080 screen with factor 1.5 gives a 1280 × 720 rectangle, which the local scale of
    // 1.5 stretches back over the whole screen.
    transform.SetSizeDelta(render::Screen::Instance().Size() / factor);
}

std::vector<Canvas*> Canvas::DrawingCanvases() {
    std::vector<Canvas*> drawing;
    for (Canvas* canvas : Registry()) {
        if (canvas->IsActiveAndEnabled() &&
            (canvas->_isOverrideSorting || canvas->IsRootCanvas())) {
            drawing.push_back(canvas);
        }
    }
    std::stable_sort(drawing.begin(), drawing.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortingOrder != b->_sortingOrder) {
            return a->_sortingOrder < b->_sortingOrder;
        }
        return a->_enableSequence < b->_enableSequence;
    });
    return drawing;
}

// This is the live registry, not a copy: enabling or disabling a canvas while iterating over it
// invalidates iterators.
const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return Registry();
}

Canvas* Canvas::Of(const scene::SceneObject& object) {
    return object.GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    UISystem::EnsureInstalled();
}

void Canvas::OnEnable() {
    UISystem::EnsureInstalled();
    // A fresh number on each enable puts a re-enabled canvas last among those of equal order.
    _enableSequence = ++NextEnableSequence();
    Registry().push_back(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

}  // namespace engine::ui
