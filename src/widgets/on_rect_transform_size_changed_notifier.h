#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace widgets {

// Tells its subscribers when its element's rectangle changed size (from any cause).
class OnRectTransformSizeChangedNotifier : public engine::scene::Component {
public:
    engine::core::Event<> OnRectTransformSizeChanged;

protected:
    void OnRectTransformDimensionsChange() override { OnRectTransformSizeChanged.Raise(); }
};

}  // namespace widgets
