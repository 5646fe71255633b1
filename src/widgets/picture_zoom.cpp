/*
 * Keeps a picture's zoom and offset consistent with its view while it is pinched, panned or
 * double-tapped. Changes of size, zoom or offset end in Clamp, which pulls the offset back within
 * PanLimit; Reset needs no clamping, as it centres the picture.
 */
#include "widgets/picture_zoom.h"

#include <algorithm>
#include <cmath>

namespace widgets {

using engine::math::Vector2;

PictureZoom::PictureZoom(Vector2 viewSize, Vector2 pictureSize) {
    SetSizes(viewSize, pictureSize);
}

Vector2 PictureZoom::FittedSize(Vector2 viewSize, Vector2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || viewSize.x <= 0 || viewSize.y <= 0) {
        return {};
    }
    // The tighter axis decides: a 400 × 400 picture in a 1000 × 500 view scales by 1.25 to 500 ×
    // 500.
    const float scale = std::min(viewSize.x / pictureSize.x, viewSize.y / pictureSize.y);
    return pictureSize * scale;
}

void PictureZoom::SetSizes(Vector2 viewSize, Vector2 pictureSize) {
    _view = viewSize;
    _fitted = FittedSize(viewSize, pictureSize);
    Clamp();
}

void PictureZoom::ZoomAround(Vector2 point, float factor) {
    // Written as a negation so that NaN is rejected along with zero and negative factors.
    if (!(factor > 0)) {
        return;
    }
    const float zoom = std::clamp(_zoom * factor, MinZoom, MaxZoom);
    // The ratio really applied after clamping: zoom 3 with factor 2 stops at 4, giving 4/3. Using
    // the raw factor would shift the picture at the zoom limits.
    const float applied = zoom / _zoom;
    // The picture point under `point` is (point − offset) / zoom; keeping it there gives the new
    // offset.
    _offset = point - (point - _offset) * applied;
    _zoom = zoom;
    Clamp();
}

void PictureZoom::Pan(Vector2 delta) {
    _offset += delta;
    Clamp();
}

void PictureZoom::Pinch(Vector2 previousCentre, Vector2 centre, float scale) {
    // Unclamped first, so that the fingers' point stays put even where the picture meets its
    // edge halfway through the move.
    _offset += centre - previousCentre;
    ZoomAround(centre, scale);
}

void PictureZoom::DoubleTap(Vector2 point) {
    if (IsZoomed()) {
        Reset();
        return;
    }
    ZoomAround(point, DoubleTapZoom / _zoom);
}

void PictureZoom::Reset() {
    _zoom = MinZoom;
    _offset = {};
}

Vector2 PictureZoom::PanLimit() const {
    const Vector2 shown = ShownSize();
    // Half the overhang: 1500 shown in a 1000 view may move 250 either way.
    return {std::max(0.0f, (shown.x - _view.x) / 2), std::max(0.0f, (shown.y - _view.y) / 2)};
}

Vector2 PictureZoom::PicturePointAt(Vector2 point) const {
    return (point - _offset) / _zoom;
}

void PictureZoom::Clamp() {
    const Vector2 limit = PanLimit();
    for (int axis = 0; axis < 2; ++axis) {
        _offset[axis] = std::clamp(_offset[axis], -limit[axis], limit[axis]);
    }
}

}  // namespace widgets
