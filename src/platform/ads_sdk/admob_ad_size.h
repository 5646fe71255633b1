#pragma once

namespace platform::ads_sdk {

// An ad size of the first network, in density-independent points (as its SDK states sizes).
// A point is ShortSidePixels / ReferenceWidth pixels here: the network sizes banners for a
// phone 360 points across its short side, so the 320-point banner spans the same share of a
// portrait window, and a landscape window (where the short side is the height) does not get a
// banner as tall as a third of the screen.
struct AdmobAdSize {
    static constexpr float ReferenceWidth = 360;

    int width = 0;
    int height = 0;

    // The size on a screen whose short side is shortSidePixels long.
    constexpr float WidthInPixels(float shortSidePixels) const {
        return static_cast<float>(width) * shortSidePixels / ReferenceWidth;
    }
    constexpr float HeightInPixels(float shortSidePixels) const {
        return static_cast<float>(height) * shortSidePixels / ReferenceWidth;
    }

    friend constexpr bool operator==(const AdmobAdSize&, const AdmobAdSize&) = default;

    // The standard banner: 320 × 50.
    static const AdmobAdSize Banner;
};

inline constexpr AdmobAdSize AdmobAdSize::Banner{320, 50};

}  // namespace platform::ads_sdk
