#pragma once

#include <optional>
#include <string>
#include <vector>

namespace catalogue {

// One entry of the catalogue index: the keys of one item's files on the content server.
// A string member that the index leaves out (or sets to null) is none here; every key is taken
// unchanged from the index and checked only when a loader turns it into a path.
struct AddonPageDataKeys {
    std::optional<std::string> AddonNameFileKey;
    std::optional<std::string> DescriptionKey;
    std::optional<std::string> PreviewImageKey;
    // Always present: the index parser refuses an entry without it, so every record can be built.
    std::vector<std::string> ImageKeys;
    std::optional<std::string> AddonKey;

    bool operator==(const AddonPageDataKeys&) const = default;
};

}  // namespace catalogue
