#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/index_entry.h"
#include "catalogue/key_storage.h"

namespace catalogue {

// One entry of the catalogue index: the keys of one item's files on the content server. Every
// key is taken unchanged from the index and checked only when a loader turns it into a path.
// A string member that the index leaves out (or sets to null) is none here.
//
// The keys are views into the parsed index's KeyStorage, which every entry holds: entries can
// be copied and kept freely, and a key stays valid while an entry of its index lives. Take a
// std::string of a key to keep it beyond that.
struct AddonPageDataKeys {
    std::optional<std::string_view> AddonNameFileKey;
    std::optional<std::string_view> DescriptionKey;
    std::optional<std::string_view> PreviewImageKey;
    // Always a list: the index parser gives an entry without it (or with null) an empty one and
    // logs it, so every record can be built.
    std::vector<std::string_view> ImageKeys;
    std::optional<std::string_view> AddonKey;
    // What the keys point into; none for keys of static text (literals in tests).
    std::shared_ptr<const KeyStorage> Storage;
    // The members that older apps ignore (kind, names, date, the file's size and hash).
    IndexEntry Optional;

    // By the keys' text, not by where they are stored.
    bool operator==(const AddonPageDataKeys& other) const {
        return AddonNameFileKey == other.AddonNameFileKey &&
               DescriptionKey == other.DescriptionKey && PreviewImageKey == other.PreviewImageKey &&
               ImageKeys == other.ImageKeys && AddonKey == other.AddonKey &&
               Optional == other.Optional;
    }
};

}  // namespace catalogue
