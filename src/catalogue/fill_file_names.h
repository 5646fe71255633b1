#pragma once

#include <string_view>

namespace catalogue {

// Names of the content layout. The app reads only ObjectsListFileName; the others document the
// layout that the content tools write (source folders on the author's side, result folders on
// the server).
struct FillFileNames {
    static constexpr std::string_view SourceDescriptionFileName = "ОПИСАНИЕ.txt";
    static constexpr std::string_view SourceVersionsFileName = "ВЕРСИИ.txt";
    static constexpr std::string_view SourceScreenDirectoryName = "СКР";
    static constexpr std::string_view ObjectsListFileName = "objectsList.json";
    static constexpr std::string_view ResultAddonNameFileName = "addon_name.txt";
    static constexpr std::string_view ResultDescriptionFileName = "description.txt";
    static constexpr std::string_view PreviewImageName = "icon";
    static constexpr std::string_view ResultScreenDirectoryName = "scr";
};

}  // namespace catalogue
