#pragma once

namespace engine::ui {

class PointerEventData;

// Gets the release of a pointer that was pressed on its object.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
