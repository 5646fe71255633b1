#pragma once

#include <vector>

#include "localization/localized_string.h"

namespace catalogue {

// The content of an item's name file.
struct AddonName {
    // The name per language; empty when the file has no "Name" (or it is null).
    std::vector<localization::LocalizedString> Name;

    bool operator==(const AddonName&) const = default;
};

}  // namespace catalogue
