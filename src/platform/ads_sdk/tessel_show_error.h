/*
 * Names the reasons a placement could not be shown and maps each one to a fixed upper-case text,
 * usable at compile time.
 */
#pragma once

#include <string_view>

namespace platform::ads_sdk {

// Why a placement of the second network could not be shown.
enum class TesselShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Unknown,
};

// The returned views refer to string literals, so they stay valid for the whole run.
constexpr std::string_view ToString(TesselShowError error) {
    switch (error) {
        case TesselShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case TesselShowError::NotReady:
            return "NOT_READY";
        case TesselShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case TesselShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case TesselShowError::NoConnection:
            return "NO_CONNECTION";
        case TesselShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case TesselShowError::InternalError:
            return "INTERNAL_ERROR";
        case TesselShowError::Unknown:
            return "UNKNOWN";
    }
    // Reached only by a value outside the enumerators, which thus reads the same as Unknown.
    return "UNKNOWN";
}

}  // namespace platform::ads_sdk
