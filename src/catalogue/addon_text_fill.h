#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localization/localized_string.h"

namespace catalogue {

// The content of an item's description file.
struct AddonTextFill {
    // The description per language; empty when the file has no "Description" (or it is null).
    std::vector<localization::LocalizedString> Description;
    // The supported game versions, one text for every language; none when missing or null.
    std::optional<std::string> Versions;

    bool IsVersionsExist() const { return Versions.has_value() && !Versions->empty(); }

    bool operator==(const AddonTextFill&) const = default;
};

}  // namespace catalogue
