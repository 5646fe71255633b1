#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace widgets {

// The packaged UI pictures ("ui" of AppFolders' asset folder), loaded on first use. A missing
// picture gives null, and templates then draw plain shapes.
class UiSprites {
public:
    static const engine::render::SpriteLibrary& Library();
    static engine::render::SpritePtr Get(const std::string& name);
    // Forgets the loaded pictures (before the renderer they belong to goes).
    static void Release();
};

}  // namespace widgets
