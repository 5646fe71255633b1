#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The kinds of item file the catalogue may offer, by the extension of the item's key. The file
// is handed to the system to open, so the catalogue must not choose what the system runs: an
// item key with any other extension (".sh", ".desktop", none) is refused before any request.
// The list is the settings asset "settings/content_kinds.json" of the packaged folder:
//
//   { "ContentFileExtensions": [".addonpack", ".worldpack", ".skinpack", ".shaderpack"] }
//
// Extensions compare without regard to ASCII case.
class ContentFileKinds {
public:
    // std::runtime_error naming the source for JSON that is not such an object, or an entry
    // that is not an extension (".name", no "/" or further ".").
    static ContentFileKinds Parse(std::string_view json, const std::string& source);
    // The packaged asset, read once per asset folder. An asset that cannot be read allows no
    // kind at all, after one error entry: refusing every item beats opening any.
    static const ContentFileKinds& Packaged();

    bool IsContentFileKey(std::string_view key) const;
    // "The item key "k" is not a content file: its extension is none of .a, .b".
    std::string RefusalOf(std::string_view key) const;
    const std::vector<std::string>& Extensions() const { return _extensions; }

private:
    std::vector<std::string> _extensions;  // lower case, with the dot
};

}  // namespace catalogue
