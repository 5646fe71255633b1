#pragma once

#include "engine/scene/scene_object.h"

namespace pages::instructions {

// The long instruction page's container: a header with the title and "BackButton" and the
// content's scrolling area "TextScrollRect"; the content lists come from the packaged
// instruction files addon_long, world_long and skins_long.
struct LongInstructionPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::instructions
