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
    // declares more than MaxPictureSide pixels a side or MaxPicturePixels in all, before any
    // decoding (it would need gigabytes). Call it on the frame thread.
    static engine::core::Task<engine::render::SpritePtr> LoadSpriteFromFile(
        std::filesystem::path filePath, engine::core::CancellationToken token);

    // 4096 x 4096 RGBA is 64 MiB decoded: far above any preview or screenshot, far below what
    // a phone runs out of.
    static constexpr int64_t MaxPictureSide = 8192;
    static constexpr int64_t MaxPicturePixels = int64_t(4096) * 4096;

private:
    static constexpr engine::math::Vector2 _centerPivot{0.5f, 0.5f};

    static engine::core::Task<engine::render::TexturePtr> LoadTextureFromFile(
        std::filesystem::path filePath, engine::core::CancellationToken token);
    static void RefuseOversizedPicture(const std::filesystem::path& filePath);
};

}  // namespace widgets
