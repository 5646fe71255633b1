#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine::scene {
class SceneObject;
}
namespace engine::ui {
class Canvas;
}

namespace engine::automation {

// One object as a person sees it: on which canvas, where on the screen (pixels, y up) after the
// scroll views' masks clipped it, and whether its control takes input.
struct VisibleObject {
    scene::SceneObject* object = nullptr;
    ui::Canvas* canvas = nullptr;  // the canvas it is drawn with
    math::Rect screenRect;         // clipped by the screen and by masks above it
    bool isInteractable = false;
    std::string text;  // what its label shows (rich-text tags removed), or empty

    math::Vector2 Center() const { return screenRect.Center(); }
};

// What automation can look for on screen. An object is visible when it is active in the
// hierarchy, under a canvas, not fully transparent (canvas groups), and some of its rectangle is
// on the screen and inside every mask above it. Order: canvases topmost first (highest sorting
// order), inside a canvas hierarchy order (a parent before its children).
class SceneQuery {
public:
    static std::vector<VisibleObject> VisibleObjects();
    // The first visible object with this name.
    static std::optional<VisibleObject> FindByName(std::string_view name);
    // The first visible object whose label shows this text (exactly, tags removed; the raw
    // text with its tags matches too).
    static std::optional<VisibleObject> FindByText(std::string_view text);
    // The object and every ancestor, "Root/Child/Object".
    static std::string PathOf(const scene::SceneObject& object);
};

}  // namespace engine::automation
