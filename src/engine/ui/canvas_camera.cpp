#include "engine/ui/canvas_camera.h"

#include "engine/render/screen.h"

namespace engine::ui {

// With orthographicSize ≤ 0 one world unit is one screen pixel and the world's origin is the
// screen's bottom-left corner, the same space root canvases draw in, so a world point needs no
// mapping to land on the pixel that was tapped.
float CanvasCamera::UnitsPerPixel() const {
    const float height = static_cast<float>(render::Screen::Instance().Height());
    if (orthographicSize <= 0 || height <= 0) {
        return 1;
    }
    return orthographicSize * 2 / height;
}

math::Vector3 CanvasCamera::ScreenToWorldPoint(math::Vector3 screen) const {
    const float scale = UnitsPerPixel();
    if (orthographicSize <= 0) {
        return {screen.x + position.x, screen.y + position.y, position.z + screen.z};
    }
    const math::Vector2 half = render::Screen::Instance().Size() * 0.5f;
    return {position.x + (screen.x - half.x) * scale, position.y + (screen.y - half.y) * scale,
            position.z + screen.z};
}

math::Vector3 CanvasCamera::WorldToScreenPoint(math::Vector3 world) const {
    const float scale = UnitsPerPixel();
    if (orthographicSize <= 0) {
        return {world.x - position.x, world.y - position.y, world.z - position.z};
    }
    const math::Vector2 half = render::Screen::Instance().Size() * 0.5f;
    return {(world.x - position.x) / scale + half.x, (world.y - position.y) / scale + half.y,
            world.z - position.z};
}

}  // namespace engine::ui
