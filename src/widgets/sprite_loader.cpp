/*
 * Loads a picture file in two nested coroutines: the inner one polls a texture request frame by
 * frame until it has a texture, the outer one wraps that texture in a sprite. A decode failure
 * travels outward as ImageDecodeError, and the outer coroutine may delete the file before passing
 * it on.
 */
#include "widgets/sprite_loader.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/delay.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/render/decoded_image.h"
#include "engine/render/texture_request.h"

namespace widgets {

using engine::core::CancellationToken;
using engine::core::Task;
using engine::render::SpritePtr;
using engine::render::TexturePtr;

Task<SpritePtr> SpriteLoader::LoadSpriteFromFile(std::filesystem::path filePath,
                                                 CancellationToken token,
                                                 SpriteLoadOptions options) {
    TexturePtr texture;
    std::optional<std::string> undecodable;
    try {
        auto load = LoadTextureFromFile(filePath, token, options.bounds);
        texture = co_await load;
    } catch (const engine::render::ImageDecodeError& error) {
        if (!options.isDroppedWhenUndecodable) {
            throw;
        }
        undecodable = error.what();
    }
    if (undecodable) {
        std::error_code ignored;
        // This overload reports failure through the error code instead of throwing, and returns
        // false when there was no file to remove. The message therefore mentions a drop only after
        // a real deletion.
        const bool isDropped = std::filesystem::remove(filePath, ignored);
        throw engine::render::ImageDecodeError(
            *undecodable + (isDropped ? "; the file is dropped, to be fetched again" : ""));
    }
    // Measured on the loaded texture, not on the file: a 4000 x 3000 picture shrunk to 1000 x 750
    // becomes a sprite of 10 x 7.5 units.
    engine::math::Rect region(0, 0, static_cast<float>(texture->Width()),
                              static_cast<float>(texture->Height()));
    SpritePtr sprite = engine::render::Sprite::Create(texture, region, _centerPivot, {}, 100);
    if (!sprite) {
        throw engine::render::ImageDecodeError("Empty picture in " + filePath.string());
    }
    co_return sprite;
}

Task<TexturePtr> SpriteLoader::LoadTextureFromFile(
    std::filesystem::path filePath, CancellationToken token,
    std::optional<engine::render::PictureBounds> bounds) {
    std::shared_ptr<engine::render::TextureRequest> request =
        engine::render::TextureRequest::Get("jar:file://" + filePath.string(), bounds);
    while (!request->IsDone()) {
        auto nextFrame = engine::core::NextFrame();
        co_await nextFrame;
        if (token.IsCancellationRequested()) {
            // Aborted before the throw, because this loop stops polling the request once the
            // coroutine ends.
            request->Abort();
            throw engine::core::OperationCanceledError();
        }
    }
    TexturePtr texture = request->Texture();
    if (!texture) {
        // The request's own error text says why (missing file, unknown format).
        throw engine::render::ImageDecodeError("Cannot read picture " + filePath.string() + ": " +
                                               request->Error());
    }
    co_return texture;
}

}  // namespace widgets
