/*
 * Names the reasons a placement failed to load and maps each one to a fixed upper-case text,
 * usable at compile time.
 */
#pragma once

#include <string_view>

namespace platform::ads_sdk {

// Why a placement of the second network did not load.
enum class TesselLoadError {
    Unknown,
    InitializeFailed,
    InternalError,
    InvalidArgument,
    NoFill,
    Timeout
};

constexpr std::string_view ToString(TesselLoadError error) {
    switch (error) {
        case TesselLoadError::Unknown:
            return "UNKNOWN";
        case TesselLoadError::InitializeFailed:
            return "INITIALIZE_FAILED";
        case TesselLoadError::InternalError:
            return "INTERNAL_ERROR";
        case TesselLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case TesselLoadError::NoFill:
            return "NO_FILL";
        case TesselLoadError::Timeout:
            return "TIMEOUT";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

}  // namespace platform::ads_sdk
