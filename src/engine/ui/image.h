#pragma once

#include "engine/render/fill_method.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_layout_element.h"

namespace engine::ui {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: borders keep their size, the middle stretches
    Filled,  // only the part that FillAmount uncovers (bars, spinners)
};

// A sprite (or, without one, a solid colour) over the element's rectangle, tinted by Color().
// Sizes: a sprite is as many interface units as it has pixels at 100 pixels per unit, and its
// nine-slice borders scale with the canvas like everything else.
class Image : public Graphic, public ILayoutElement {
public:
    const render::SpritePtr& Sprite() const { return _sprite; }
    void SetSprite(render::SpritePtr sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type) {
        _type = type;
        RequestRedraw();
    }
    // Simple and filled images keep the sprite's proportions inside the rectangle (placed by
    // the pivot).
    bool IsPreserveAspect() const { return _isPreserveAspect; }
    void SetIsPreserveAspect(bool isPreserve) {
        _isPreserveAspect = isPreserve;
        RequestRedraw();
    }

    render::FillMethod FillMethod() const { return _fillMethod; }
    void SetFillMethod(render::FillMethod method) {
        _fillMethod = method;
        RequestRedraw();
    }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Default: left for horizontal, bottom for vertical, top for radial (which runs clockwise).
    render::FillOrigin FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(render::FillOrigin origin) {
        _fillOrigin = origin;
        RequestRedraw();
    }
    bool IsFillClockwise() const { return _isFillClockwise; }
    void SetIsFillClockwise(bool isClockwise) {
        _isFillClockwise = isClockwise;
        RequestRedraw();
    }
    // Sliced borders are divided by this (2 draws them at half size).
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    void Draw(render::Renderer& renderer, float inheritedAlpha) override;

    // The sprite's size in interface units (0 without a sprite).
    math::Vector2 NativeSize() const;
    // Sets the rectangle to NativeSize() with the current anchors.
    void SetNativeSize();
    // The local rectangle that is drawn (smaller than Rect() when the aspect is kept).
    math::Rect DrawnRect() const;

    // ILayoutElement: preferred size is the native size (sliced: the borders), no minimum.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

private:
    render::SpritePtr _sprite;
    ImageType _type = ImageType::Simple;
    bool _isPreserveAspect = false;
    render::FillMethod _fillMethod = render::FillMethod::Radial360;
    float _fillAmount = 1;
    render::FillOrigin _fillOrigin = render::FillOrigin::Default;
    bool _isFillClockwise = true;
    float _pixelsPerUnitMultiplier = 1;
};

}  // namespace engine::ui
