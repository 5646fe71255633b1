#pragma once

#include <array>
#include <string_view>

namespace tools::make_sample_bucket {

enum class ContentKind { Addon, World, Skin, Shader };

// What the bucket says about one kind: its folder and the type of its downloadable file. The
// extensions and MIME types are ours alone, so the system hands a file to the app registered
// for exactly that type.
struct ContentKindInfo {
    ContentKind kind;
    std::string_view folder;
    std::string_view extension;
    std::string_view mimeType;
    std::string_view label;
};

inline constexpr std::array<ContentKindInfo, 4> kContentKinds = {{
    {ContentKind::Addon, "addons", ".addonpack", "application/x-addon-catalogue-addon", "addon"},
    {ContentKind::World, "worlds", ".worldpack", "application/x-addon-catalogue-world", "world"},
    {ContentKind::Skin, "skins", ".skinpack", "application/x-addon-catalogue-skin", "skin"},
    {ContentKind::Shader, "shaders", ".shaderpack", "application/x-addon-catalogue-shader",
     "shader"},
}};

inline constexpr const ContentKindInfo& InfoOf(ContentKind kind) {
    return kContentKinds[static_cast<std::size_t>(kind)];
}

}  // namespace tools::make_sample_bucket
