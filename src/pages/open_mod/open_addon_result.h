#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace pages::open_mod {

// How handing a downloaded file to the system ended.
enum class OpenAddonResult : int32_t {
    Success = 0,       // the system has the file
    Deleted = 1,       // no file at the loaded path (removed or moved since)
    NotInstalled = 2,  // no application takes the file: the game is not installed
    Unknown = 3,       // any other failure (reported)
};

constexpr std::string_view ToString(OpenAddonResult result) {
    switch (result) {
        case OpenAddonResult::Success:
            return "Success";
        case OpenAddonResult::Deleted:
            return "Deleted";
        case OpenAddonResult::NotInstalled:
            return "NotInstalled";
        case OpenAddonResult::Unknown:
            return "Unknown";
    }
    return "OpenAddonResult(?)";
}

inline std::ostream& operator<<(std::ostream& out, OpenAddonResult result) {
    return out << ToString(result);
}

}  // namespace pages::open_mod
