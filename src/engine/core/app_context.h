#pragma once

#include "engine/core/service_slots.h"

namespace engine::core {

// One run of the app: the objects behind the Instance() accessors of the platform and of the
// app's folders (folders, file system, stored settings, network client, ad SDK stand-ins and their
// thread, content opener, language, catalogue store, ads controller slot, the main page stack,
// sound switch and the other app-wide state), made on first use while this context is current
// and destroyed with it, the last made first: threads stop there (the network client, the ad
// event thread). The engine names none of them; each registers its own type here.
//
// The program makes one before its EngineContext, so that the engine (whose scene and workers
// use the app's objects) goes first; the app's threads only post to the frame queue, which
// outlives both. A test makes one as a fixture member declared before its engine harness, and
// every app-wide state it changed is gone when the test ends. Contexts nest as EngineContext's
// do.
class AppContext {
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ServiceSlots& Services() { return _services; }

private:
    ServiceSlots _services;
    ServiceSlots* _previous = nullptr;
};

}  // namespace engine::core
