#pragma once

namespace engine::ui {

class PointerEventData;

// Gets scroll-wheel movement over its object; eventData.scrollDelta holds it.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
