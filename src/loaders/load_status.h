#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace loaders {

// The outcome of every load. Failures reach callers as these values, never as exceptions.
enum class LoadStatus : int32_t {
    InProgress = 0,  // Load() while already loading; file loaders return it without any event
    Success = 1,
    Cancel = 2,
    DiskFull = 3,
    NoAccess = 4,
    InternalError = 5,
    ConnectionError = 6,
    UnknownError = 7,
    // The file arrived but its content is not what it must be (a catalogue index that is not
    // valid JSON or not a list of entries): fetching it again will not help until the server's
    // copy is mended. File loaders never end with it; the catalogue index loader does.
    DamagedData = 8,
    // A file loader's download arrived whole but was not the file the index describes (its
    // size or SHA-256 differs), also after one more try: the user may try again later.
    DamagedDownload = 9,
};

constexpr std::string_view ToString(LoadStatus status) {
    switch (status) {
        case LoadStatus::InProgress:
            return "InProgress";
        case LoadStatus::Success:
            return "Success";
        case LoadStatus::Cancel:
            return "Cancel";
        case LoadStatus::DiskFull:
            return "DiskFull";
        case LoadStatus::NoAccess:
            return "NoAccess";
        case LoadStatus::InternalError:
            return "InternalError";
        case LoadStatus::ConnectionError:
            return "ConnectionError";
        case LoadStatus::UnknownError:
            return "UnknownError";
        case LoadStatus::DamagedData:
            return "DamagedData";
        case LoadStatus::DamagedDownload:
            return "DamagedDownload";
    }
    return "LoadStatus(?)";
}

inline std::ostream& operator<<(std::ostream& out, LoadStatus status) {
    return out << ToString(status);
}

}  // namespace loaders
