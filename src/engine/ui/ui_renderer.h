#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::render {
class Renderer;
}

namespace engine::ui {

using DrawerId = uint64_t;

// Draws the canvases onto a renderer: by sorting order (lowest first), each canvas's graphics
// in hierarchy order with parents before children, the canvas groups' alpha multiplied down,
// and rect masks clipping their subtrees. Other systems (particles) can draw between canvases
// by adding a drawer at a sorting order: it runs after the canvases of lower or equal order.
class UIRenderer {
public:
    static UIRenderer& Instance();

    void Draw(render::Renderer& renderer);

    DrawerId AddDrawer(int sortingOrder, std::function<void(render::Renderer&)> drawer);
    void RemoveDrawer(DrawerId id);

    // How many graphics the last Draw drew.
    int LastGraphicCount() const { return _lastGraphicCount; }
    // Drops the drawers (a fresh engine).
    void Reset();

private:
    struct Drawer {
        DrawerId id;
        int sortingOrder;
        std::function<void(render::Renderer&)> draw;
    };

    UIRenderer() = default;

    std::vector<Drawer> _drawers;
    DrawerId _nextId = 1;
    int _lastGraphicCount = 0;
};

}  // namespace engine::ui
