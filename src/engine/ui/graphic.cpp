/*
 * Turns a graphic's colours, alphas and transform into what a renderer takes: one final colour and
 * quads in screen space. A colour change only asks for a redraw, while enabling or disabling marks
 * the layout, because the element then starts or stops counting in it.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/appearance.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

void Graphic::SetColor(math::Color color) {
    if (color != _color) {
        _color = color;
        RequestRedraw();
    }
}

void Graphic::RequestRedraw() {
    scene::FrameLoop::Instance().RequestRedraw();
}

ui::Canvas* Graphic::Canvas() const {
    return Canvas::Of(Object());
}

float Graphic::CanvasScale() const {
    ui::Canvas* canvas = Canvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1;
}

// The point goes into local space first, so a turned or scaled element is hit by its real outline.
bool Graphic::IsRaycastLocationValid(math::Vector2 screenPoint) const {
    const math::Vector2 local = Transform().InverseTransformPoint(screenPoint);
    return Transform().Rect().Contains(local);
}

void Graphic::SetLayoutDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

math::Color Graphic::DrawColor(float inheritedAlpha) const {
    // Both colours are mapped before they are multiplied; renderer alpha 0.5 under inherited alpha
    // 0.5 then leaves a quarter.
    math::Color color = Appearance::Mapped(_color) * Appearance::Mapped(_tint);
    color.a *= _rendererAlpha * inheritedAlpha;
    return color;
}

render::Quad Graphic::ScreenQuad() const {
    return render::Quad::FromCorners(Transform().WorldCorners());
}

render::Quad Graphic::ScreenQuadOf(const math::Rect& localRect) const {
    const math::Affine2 toWorld = Transform().LocalToWorld();
    return {toWorld.Apply(localRect.Min()), toWorld.Apply({localRect.XMin(), localRect.YMax()}),
            toWorld.Apply(localRect.Max()), toWorld.Apply({localRect.XMax(), localRect.YMin()})};
}

}  // namespace engine::ui
