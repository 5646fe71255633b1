/*
 * Recognises scroll views by a dynamic cast, so classes derived from ScrollRect count as well.
 */
#include "engine/ui/execute_events.h"

#include "engine/ui/scroll_rect.h"

namespace engine::ui {

bool ExecuteEvents::IsScrollView(const scene::Component& component) {
    return dynamic_cast<const ScrollRect*>(&component) != nullptr;
}

}  // namespace engine::ui
