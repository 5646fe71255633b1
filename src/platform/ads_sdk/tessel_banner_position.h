#pragma once

namespace platform::ads_sdk {

// Where the second network draws its banner.
enum class TesselBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

}  // namespace platform::ads_sdk
