#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/quad.h"
#include "engine/scene/component.h"

namespace engine::render {
class Renderer;
}

namespace engine::ui {

class Canvas;

// Something drawn on a canvas over its element's rectangle: the base of Image and Text.
// Its drawn colour is Color() × the tint that a selectable's state sets × the renderer alpha
// (a toggle's checkmark fades with it) × the canvas groups' alpha above it.
class Graphic : public scene::Component {
public:
    math::Color Color() const { return _color; }
    void SetColor(math::Color color);
    // Whether pointer presses can land on this graphic.
    bool IsRaycastTarget() const { return _isRaycastTarget; }
    void SetIsRaycastTarget(bool isTarget) { _isRaycastTarget = isTarget; }

    // The state tint of a selectable (pressed, disabled), multiplied into the colour.
    math::Color TintMultiplier() const { return _tint; }
    void SetTintMultiplier(math::Color tint) {
        if (tint != _tint) {
            _tint = tint;
            RequestRedraw();
        }
    }
    float RendererAlpha() const { return _rendererAlpha; }
    void SetRendererAlpha(float alpha) {
        if (alpha != _rendererAlpha) {
            _rendererAlpha = alpha;
            RequestRedraw();
        }
    }

    // The nearest canvas at or above this graphic's object (null when none).
    ui::Canvas* Canvas() const;
    // Screen pixels per interface unit of the canvas (1 without one).
    float CanvasScale() const;

    // Draws the graphic; inheritedAlpha is the product of the canvas groups above.
    virtual void Draw(render::Renderer& renderer, float inheritedAlpha) = 0;
    // True when a screen point (pixels) lands on the graphic; default: inside its rectangle.
    virtual bool IsRaycastLocationValid(math::Vector2 screenPoint) const;

    // Asks the layout pass to lay out this element's layout root again (size inputs changed).
    void SetLayoutDirty();
    // What is drawn changed: a host waiting for something to do runs a frame (which draws only
    // when the picture differs). Every setter of what a graphic shows calls it.
    static void RequestRedraw();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Color() × tint × renderer alpha × inheritedAlpha, after the Appearance's colour swaps.
    math::Color DrawColor(float inheritedAlpha) const;
    // The element's rectangle on screen, turned and scaled as the element is.
    render::Quad ScreenQuad() const;
    // Part of the element's local rectangle on screen.
    render::Quad ScreenQuadOf(const math::Rect& localRect) const;

private:
    math::Color _color = math::Color::White();
    math::Color _tint = math::Color::White();
    float _rendererAlpha = 1;
    bool _isRaycastTarget = true;
};

}  // namespace engine::ui
