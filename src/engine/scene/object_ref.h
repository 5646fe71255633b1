#pragma once

#include "engine/core/object_ref.h"

namespace engine::scene {

// The scene's objects and components hand out the engine's one weak handle (see
// engine/core/object_ref.h); the names are kept here because the scene is where most handles
// point.
using core::ObjectLifetime;
using core::ObjectRef;

}  // namespace engine::scene
