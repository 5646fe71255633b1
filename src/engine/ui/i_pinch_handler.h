#pragma once

#include "engine/math/vector2.h"

namespace engine::ui {

// Two fingers on the screen: where their centre is (screen pixels, y up), where it was at the
// last event, and how much the distance between them changed since then (a factor).
struct PinchEventData {
    math::Vector2 centre;
    math::Vector2 previousCentre;
    float scale = 1;
};

// Gets the pinch gesture that began over its object (the nearest handler upward from the
// object under the fingers' centre when the second finger went down); it keeps getting it
// until a finger lifts.
class IPinchHandler {
public:
    virtual ~IPinchHandler() = default;
    virtual void OnBeginPinch(PinchEventData& eventData) { (void)eventData; }
    virtual void OnPinch(PinchEventData& eventData) = 0;
    virtual void OnEndPinch(PinchEventData& eventData) { (void)eventData; }
};

}  // namespace engine::ui
