#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace platform::ads_sdk {

// One house ad the stand-in networks serve: its texts per language code ("en", "ru", "pt",
// "es"; English is the fall-back) and its pictures. A creative may lack a body or pictures:
// the networks then serve an ad without them.
struct HouseAdCreative {
    using Texts = std::map<std::string, std::string, std::less<>>;

    std::string name;
    Texts headline;
    Texts body;
    Texts advertiser;
    Texts callToAction;
    engine::math::Color accent = engine::math::Color::White();
    // Square app icon, 16:9 main picture, 320 × 50 banner (each may be null).
    engine::render::TexturePtr icon;
    engine::render::TexturePtr image;
    engine::render::TexturePtr banner;

    // The text in the language, else in English, else empty.
    static std::string TextIn(const Texts& texts, std::string_view languageCode);
};

}  // namespace platform::ads_sdk
