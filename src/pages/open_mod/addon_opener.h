#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "pages/open_mod/open_addon_result.h"

namespace pages::open_mod {

// Hands a downloaded file to the platform's content opener and says how that went. Only the
// failures it cannot classify are reported (an unhandled-exception report, no log entry).
class AddonOpener {
public:
    // The opener's failure message names this when no application takes the file.
    static constexpr std::string_view NoApplicationMarker = "ActivityNotFoundException";

    // Deleted for no path or no file there; NotInstalled when the opener's error names the
    // marker; Unknown (reported) for any other failure; else Success.
    static OpenAddonResult OpenAddon(const std::optional<std::filesystem::path>& pathToAddon);
};

}  // namespace pages::open_mod
