#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/index_entry.h"
#include "catalogue/key_storage.h"

namespace catalogue {

// One entry of the catalogue index: the keys of one item's files on the content server. Every
// key is taken unchanged from the index; the index parser checks each one once as it reads it
// and notes the refused ones here, so that no loader is ever pointed at them. A string member
// that the index leaves out (or sets to null) is none here.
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

    // Where each key sits, for RefusedSlots: screenshot i is FirstImage + i.
    enum Slot : uint32_t { Name = 0, Description = 1, Preview = 2, Addon = 3, FirstImage = 4 };
    // Set by the index parser once it has checked every key of the entry; RefusedSlots then
    // lists the slots whose keys it refused, in slot order (empty for nearly every entry). An
    // entry made elsewhere is checked when its record asks for a loader.
    bool IsChecked = false;
    std::vector<uint32_t> RefusedSlots;

    // The key at a slot; none when the entry leaves it out or has no such screenshot.
    std::optional<std::string_view> KeyAt(uint32_t slot) const {
        switch (slot) {
            case Name:
                return AddonNameFileKey;
            case Description:
                return DescriptionKey;
            case Preview:
                return PreviewImageKey;
            case Addon:
                return AddonKey;
            default:
                if (slot - FirstImage < ImageKeys.size()) {
                    return ImageKeys[slot - FirstImage];
                }
                return std::nullopt;
        }
    }

    // The SHA-256 that the index gives for the file at a slot; empty when it gives none.
    std::string_view Sha256At(uint32_t slot) const {
        switch (slot) {
            case Name:
                return Optional.FileSha256At(IndexEntry::NameHash);
            case Description:
                return Optional.FileSha256At(IndexEntry::DescriptionHash);
            case Preview:
                return Optional.FileSha256At(IndexEntry::PreviewHash);
            case Addon:
                return Optional.AddonSha256.value_or(std::string_view());
            default:
                return Optional.FileSha256At(IndexEntry::FirstImageHash + (slot - FirstImage));
        }
    }

    // By the keys' text, not by where they are stored.
    bool operator==(const AddonPageDataKeys& other) const {
        return AddonNameFileKey == other.AddonNameFileKey &&
               DescriptionKey == other.DescriptionKey && PreviewImageKey == other.PreviewImageKey &&
               ImageKeys == other.ImageKeys && AddonKey == other.AddonKey &&
               Optional == other.Optional;
    }
};

}  // namespace catalogue
