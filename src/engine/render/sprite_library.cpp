/*
 * Reads a text listing of pictures, loads each file as a texture and keeps the sprites by name. An
 * entry that fails is reported and skipped, so the others still load; without a listing the loop
 * reads nothing and the library stays empty.
 */
#include "engine/render/sprite_library.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine::render {

std::filesystem::path SpriteLibrary::DefaultFolder() {
    const char* assets = std::getenv("ADDON_ASSETS_DIR");
    // A variable that is set but empty counts as unset.
    if (assets != nullptr && *assets != '\0') {
        return std::filesystem::path(assets) / "ui";
    }
    return std::filesystem::path("assets") / "ui";
}

SpriteLibrary SpriteLibrary::Load(const std::filesystem::path& folder, std::string* error) {
    SpriteLibrary library;
    std::string problems;
    // Problems go to one place only: collected for the caller when error is given, otherwise
    // logged at once.
    auto report = [&](const std::string& problem) {
        if (error != nullptr) {
            problems += problem + "\n";
        } else {
            core::Log::Error(problem);
        }
    };
    const std::filesystem::path listing = folder / "sprites.txt";
    std::ifstream input(listing);
    if (!input) {
        report("No picture list at " + listing.string());
    }
    std::string line;
    int number = 0;
    while (std::getline(input, line)) {
        ++number;
        // Cuts at the first '#' anywhere in the line, so a file name cannot contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream fields(line);
        std::string name;
        std::string file;
        if (!(fields >> name)) {
            continue;  // blank or comment
        }
        SpriteBorder border;
        // Fields are split at white space, so names and paths cannot contain any; text after the
        // fourth number is ignored.
        if (!(fields >> file >> border.left >> border.bottom >> border.right >> border.top)) {
            report(listing.string() + ":" + std::to_string(number) +
                   ": expected \"name file left bottom right top\"");
            continue;
        }
        std::string loadError;
        TexturePtr texture = Texture::LoadFromFile(folder / file, &loadError);
        if (texture == nullptr) {
            report(loadError);
            continue;
        }
        // A name listed twice keeps the later picture.
        library._sprites[name] = Sprite::FromTexture(std::move(texture), border);
    }
    if (error != nullptr) {
        *error = problems;
    }
    return library;
}

SpritePtr SpriteLibrary::Get(const std::string& name) const {
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

// Names come out in ascending order, the order of the map.
std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine::render
