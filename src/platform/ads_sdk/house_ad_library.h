#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "platform/ads_sdk/house_ad_creative.h"

namespace platform::ads_sdk {

// The house ads that both stand-in networks serve, read from a folder of pictures and a
// creatives.json (written by tools/make_ad_creatives):
//   {"adChoicesLogo": "ad_choices.png", "closeIcon": "close.png",
//    "creatives": [{"name": …, "accent": "#rrggbb", "icon": …, "image": …, "banner": …,
//                   "headline": {"en": …, "ru": …}, "body": {…}, "advertiser": {…},
//                   "callToAction": {…}}]}
// A creative without "body" or without pictures is allowed. Frame thread only (textures).
class HouseAdLibrary {
public:
    static constexpr std::string_view FileName = "creatives.json";

    // What the networks serve: on first use loaded from Folder(); an empty library, with an
    // error entry in the log, when that fails (every load then fails with no fill).
    static HouseAdLibrary& Instance();
    // Replaces what Instance() gives (tests and demos); null loads from Folder() again.
    static void SetInstance(std::unique_ptr<HouseAdLibrary> library);
    // Where Instance() loads from: the folder set here, else $ADDON_ASSETS_DIR/ads, else
    // ./assets/ads.
    static std::filesystem::path Folder();
    static void SetFolder(std::filesystem::path folder);
    // Decodes the pictures of Folder() on a worker, so that the first Instance() only uploads
    // them: decoding them there is a frame of tens of milliseconds. Instance() waits for
    // nothing; a picture not decoded yet is decoded then. The task ends when the worker is done.
    static engine::core::Task<> DecodePicturesAhead();

    // Reads a folder; throws std::runtime_error naming the file and the fault.
    static std::unique_ptr<HouseAdLibrary> LoadFromFolder(const std::filesystem::path& folder);

    void Add(HouseAdCreative creative);
    size_t Count() const { return _creatives.size(); }
    const HouseAdCreative& At(size_t index) const { return _creatives.at(index); }

    const engine::render::TexturePtr& AdChoicesLogo() const { return _adChoicesLogo; }
    void SetAdChoicesLogo(engine::render::TexturePtr logo) { _adChoicesLogo = std::move(logo); }
    const engine::render::TexturePtr& CloseIcon() const { return _closeIcon; }
    void SetCloseIcon(engine::render::TexturePtr icon) { _closeIcon = std::move(icon); }

private:
    std::vector<HouseAdCreative> _creatives;
    engine::render::TexturePtr _adChoicesLogo;
    engine::render::TexturePtr _closeIcon;
};

}  // namespace platform::ads_sdk
