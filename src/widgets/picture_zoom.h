#pragma once

#include "engine/math/vector2.h"

namespace widgets {

// Where a zoomable picture stands in its view. Points and offsets are in the view's units,
// measured from the view's centre. At zoom 1 the picture fits the view (its fitted size); the
// offset is where the picture's centre stands. A picture larger than the view on an axis always
// covers the view on that axis; one that is not is centred on it.
class PictureZoom {
public:
    static constexpr float MinZoom = 1;
    static constexpr float MaxZoom = 4;
    static constexpr float DoubleTapZoom = 2;

    PictureZoom() = default;
    PictureZoom(engine::math::Vector2 viewSize, engine::math::Vector2 pictureSize);

    // The picture's size at zoom 1: as large as fits the view, aspect kept.
    static engine::math::Vector2 FittedSize(engine::math::Vector2 viewSize,
                                            engine::math::Vector2 pictureSize);

    // A new view or picture size keeps the zoom, clamped into the new bounds.
    void SetSizes(engine::math::Vector2 viewSize, engine::math::Vector2 pictureSize);
    // Multiplies the zoom by factor (kept within MinZoom..MaxZoom); the picture point under
    // `point` stays under it unless the pan limits move the picture.
    void ZoomAround(engine::math::Vector2 point, float factor);
    // Moves the picture by delta, within the pan limits.
    void Pan(engine::math::Vector2 delta);
    // Two fingers: the centre moved from previousCentre to centre while their distance changed
    // by scale.
    void Pinch(engine::math::Vector2 previousCentre, engine::math::Vector2 centre, float scale);
    // Zoomed in: back to 1; else DoubleTapZoom around the tapped point.
    void DoubleTap(engine::math::Vector2 point);
    void Reset();

    float Zoom() const { return _zoom; }
    bool IsZoomed() const { return _zoom > MinZoom + 1e-3f; }
    engine::math::Vector2 Offset() const { return _offset; }
    // The picture's shown size (fitted size × zoom).
    engine::math::Vector2 ShownSize() const { return _fitted * _zoom; }
    // The largest offset on each axis at the current zoom (0 where the picture is not larger
    // than the view).
    engine::math::Vector2 PanLimit() const;
    // The picture point (from the picture's centre, in fitted units) shown at a view point.
    engine::math::Vector2 PicturePointAt(engine::math::Vector2 point) const;

private:
    void Clamp();

    engine::math::Vector2 _view;
    engine::math::Vector2 _fitted;
    float _zoom = MinZoom;
    engine::math::Vector2 _offset;
};

}  // namespace widgets
