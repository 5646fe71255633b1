#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace engine::ui {

class CanvasCamera;
class CanvasScaler;

// A surface that draws the graphics below it. Root canvases are drawn by sorting order (lowest
// first; equal orders in the order the canvases were enabled), each one's graphics in
// hierarchy order, so the last child is on top. A nested canvas draws with its parent canvas
// unless it overrides sorting: then it is drawn, and hit, at its own order (an option list that
// opens over everything is one).
//
// A root canvas is fitted to the screen every frame (and when enabled): its rectangle is the
// screen size divided by its scale factor (the CanvasScaler on it, else 1), its pivot and
// position at the screen's bottom-left, its scale the factor. World space is therefore screen
// pixels, y up, and element rectangles are in interface units.
class Canvas : public scene::Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Nested canvases only: draw and hit at SortingOrder() instead of with the parent canvas.
    bool IsOverrideSorting() const { return _isOverrideSorting; }
    void SetIsOverrideSorting(bool isOverride) { _isOverrideSorting = isOverride; }

    // The camera that renders this canvas (the root canvas's camera for a nested one).
    CanvasCamera* WorldCamera() const;
    void SetWorldCamera(CanvasCamera* camera);

    bool IsRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas& RootCanvas();
    // The canvas whose order this one draws with: itself when root or overriding, else the
    // nearest such canvas above.
    Canvas& SortingCanvas();
    // The order this canvas is drawn at (its sorting canvas's order).
    int RenderOrder();
    // Screen pixels per interface unit (the root canvas's scale).
    float ScaleFactor();

    // Sets a root canvas's rectangle and scale from the screen and its scaler.
    void FitToScreen();

    // The canvases that draw on their own order (roots and overriding nested ones), active and
    // enabled, in drawing order: lowest order first, ties in enabling order.
    static std::vector<Canvas*> DrawingCanvases();
    // Every enabled canvas on an active object, in enabling order.
    static const std::vector<Canvas*>& ActiveCanvases();
    // The nearest canvas at or above the object (null when none).
    static Canvas* Of(const scene::SceneObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _isOverrideSorting = false;
    scene::ObjectRef<CanvasCamera> _worldCamera;
    uint64_t _enableSequence = 0;
};

}  // namespace engine::ui
