/*
 * Installs its slots as the App layer, and empties them before the previous return.
 */
#include "engine/core/app_context.h"

namespace engine::core {

AppContext::AppContext() : _previous(ServiceSlots::Install(ServiceSlots::Layer::App, &_services)) {}

AppContext::~AppContext() {
    _services.Clear();
    ServiceSlots::Install(ServiceSlots::Layer::App, _previous);
}

}  // namespace engine::core
