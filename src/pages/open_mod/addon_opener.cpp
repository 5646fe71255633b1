/*
 * Checks that a file exists, passes it to the system and turns exceptions from the opener into a
 * result the page can switch on.
 */
#include "pages/open_mod/addon_opener.h"

#include <exception>
#include <string>
#include <system_error>

#include "engine/core/analytics.h"
#include "platform/shell/content_opener.h"
#include "platform/shell/content_opener_error.h"

namespace pages::open_mod {

OpenAddonResult AddonOpener::OpenAddon(const std::optional<std::filesystem::path>& pathToAddon) {
    // The error_code overload does not throw: a path that cannot be examined counts as no file. A
    // directory gives Deleted too, as it is not a regular file.
    std::error_code ignored;
    if (!pathToAddon || !std::filesystem::is_regular_file(*pathToAddon, ignored)) {
        return OpenAddonResult::Deleted;
    }
    try {
        platform::shell::ContentOpener::Instance().Open(*pathToAddon);
        return OpenAddonResult::Success;
    } catch (const platform::shell::ContentOpenerError& error) {
        if (std::string(error.what()).find(NoApplicationMarker) != std::string::npos) {
            return OpenAddonResult::NotInstalled;
        }
        engine::core::Analytics::ReportUnhandledException(std::current_exception());
    } catch (...) {
        engine::core::Analytics::ReportUnhandledException(std::current_exception());
    }
    // Reached only from the two handlers, after the failure has been reported.
    return OpenAddonResult::Unknown;
}

}  // namespace pages::open_mod
