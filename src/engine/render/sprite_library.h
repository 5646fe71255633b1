#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine::render {

// The engine's own UI pictures (assets/ui): each listed in sprites.txt as one line
// "name file left bottom right top" (nine-slice borders in pixels; # starts a comment).
class SpriteLibrary {
public:
    // Loads every listed picture. Pictures that fail to load are left out with an error in
    // *error (one line each) or in the log.
    static SpriteLibrary Load(const std::filesystem::path& folder, std::string* error = nullptr);
    // The folder of the packaged UI pictures: $ADDON_ASSETS_DIR/ui, else ./assets/ui.
    static std::filesystem::path DefaultFolder();

    // Null when there is no picture of that name.
    SpritePtr Get(const std::string& name) const;
    std::vector<std::string> Names() const;
    size_t Count() const { return _sprites.size(); }

private:
    std::map<std::string, SpritePtr> _sprites;
};

}  // namespace engine::render
