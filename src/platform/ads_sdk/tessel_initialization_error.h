#pragma once

#include <string_view>

namespace platform::ads_sdk {

// Why the second network's SDK did not start.
enum class TesselInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

// The SDK's own name of the error kind ("INTERNAL_ERROR").
constexpr std::string_view ToString(TesselInitializationError error) {
    switch (error) {
        case TesselInitializationError::Unknown:
            return "UNKNOWN";
        case TesselInitializationError::InternalError:
            return "INTERNAL_ERROR";
        case TesselInitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case TesselInitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

}  // namespace platform::ads_sdk
