#pragma once

namespace engine::ui {

class PointerEventData;

// Told at the press, before any movement, that a drag may follow (a moving list stops here;
// a slider turns the drag threshold off).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
