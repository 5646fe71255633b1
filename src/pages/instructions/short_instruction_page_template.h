#pragma once

#include "engine/scene/scene_object.h"

namespace pages::instructions {

// The short instruction page's container: a header with the title and "BackButton", the
// content's scrolling area "TextScrollRect" and "OnLongInstructionButton" at the bottom; the
// content lists come from the packaged instruction files addon_short, world_short and
// skins_short.
struct ShortInstructionPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::instructions
