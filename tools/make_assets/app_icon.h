#pragma once

#include <filesystem>
#include <string>

namespace make_assets {

// The app's icon for the desktop: a stack of three catalogue cards, the front one with a
// download arrow, on a rounded square. Written as icon-48.png, icon-128.png, icon-256.png and
// icon.svg, all from the same shapes, so the sizes cannot drift apart.
bool WriteAppIcons(const std::filesystem::path& folder, std::string* error);

}  // namespace make_assets
