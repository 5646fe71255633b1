#pragma once

namespace platform::ads_sdk {

// An ad size of the first network, in density-independent points (as its SDK states sizes).
// A point is ScreenWidthPixels / ReferenceWidth pixels here: the network sizes banners for a
// phone 360 points wide, so the 320-point banner spans the same share of our window.
struct AdmobAdSize {
    static constexpr float ReferenceWidth = 360;

    int width = 0;
    int height = 0;

    // The size on a screen that is screenWidthPixels wide.
    constexpr float WidthInPixels(float screenWidthPixels) const {
        return static_cast<float>(width) * screenWidthPixels / ReferenceWidth;
    }
    constexpr float HeightInPixels(float screenWidthPixels) const {
        return static_cast<float>(height) * screenWidthPixels / ReferenceWidth;
    }

    friend constexpr bool operator==(const AdmobAdSize&, const AdmobAdSize&) = default;

    // The standard banner: 320 × 50.
    static const AdmobAdSize Banner;
};

inline constexpr AdmobAdSize AdmobAdSize::Banner{320, 50};

}  // namespace platform::ads_sdk
