#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/cancellation_token.h"
#include "engine/core/task.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace widgets {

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
        std::filesystem::path filePath, engine::core::CancellationToken token);

private:
    static constexpr engine::math::Vector2 _centerPivot{0.5f, 0.5f};

    static engine::core::Task<engine::render::TexturePtr> LoadTextureFromFile(
        std::filesystem::path filePath, engine::core::CancellationToken token);
};

}  // namespace widgets
