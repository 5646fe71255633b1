#pragma once

namespace engine::ui {

// An element that a layout group leaves out (and does not move) while IsIgnoringLayout() is true.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IsIgnoringLayout() const = 0;
};

}  // namespace engine::ui
