#pragma once

namespace engine::ui {

class PointerEventData;

// Gets every pointer movement of a drag (the nearest drag handler upward from the press wins).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
