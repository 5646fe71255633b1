#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/cancellation_token.h"
#include "engine/core/task.h"
#include "engine/math/vector2.h"
#include "engine/render/decoded_image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace widgets {

struct SpriteLoadOptions {
    // A larger picture is shrunk on the worker to fit inside these pixels.
    std::optional<engine::render::PictureBounds> bounds;
    // For files of the download cache: one that exists but cannot be decoded (or declares
    // too many pixels) is deleted, so that its loader fetches it again next time instead of
    // keeping a proxy's error page as the picture for good. The task still fails, and the
    // error says that the file was dropped.
    bool isDroppedWhenUndecodable = false;
};

// Reads a picture file into a displayable picture through the engine's texture request, polled
// once per frame on the frame thread.
class SpriteLoader {
public:
    // The whole picture, pivot at the centre, 100 pixels per unit. Cancellation is seen only
    // between frames while the request runs (the task then ends cancelled at the next frame);
    // once the request is done the picture is delivered. A missing or undecodable file fails
    // the task with an ImageDecodeError naming the file, and so does a picture whose header
    // declares more pixels than engine::render::MaxPicturePixels (or MaxPictureSide a side),
    // before any decoding. Call it on the frame thread.
    static engine::core::Task<engine::render::SpritePtr> LoadSpriteFromFile(
        std::filesystem::path filePath, engine::core::CancellationToken token,
        SpriteLoadOptions options = {});

private:
    static constexpr engine::math::Vector2 _centerPivot{0.5f, 0.5f};

    static engine::core::Task<engine::render::TexturePtr> LoadTextureFromFile(
        std::filesystem::path filePath, engine::core::CancellationToken token,
        std::optional<engine::render::PictureBounds> bounds);
};

}  // namespace widgets
