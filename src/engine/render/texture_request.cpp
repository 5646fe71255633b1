/*
 * Loads a picture in two steps: a pool worker decodes the file, then the frame thread turns the
 * pixels into a texture. The two sides meet in Shared, whose state moves from Decoding to Decoded
 * or Failed, and from Decoded to Uploaded. Abort can end it before the upload. UploadIfDecoded
 * does the second step, run by a posted callback or by a poll, whichever comes first.
 */
#include "engine/render/texture_request.h"

#include <SDL.h>

#include "engine/core/synchronization_context.h"
#include "engine/core/worker_pool.h"

namespace engine::render {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex, otherwise the '%' is kept as written. "%41" gives 4 ×
        // 16 + 1 = 65, the letter A, while "%4" and "%zz" come out unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded.push_back(
                static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

constexpr std::string_view kJarPrefix = "jar:file://";
constexpr std::string_view kFilePrefix = "file://";

}  // namespace

enum class RequestState { Decoding, Decoded, Failed, Uploaded, Aborted };

// The worker holds its own reference, so this outlives a request dropped during decoding. The
// mutex guards every field. The request's _texture lies outside it and is used without a lock, so
// polling belongs on the frame thread.
struct TextureRequest::Shared {
    std::mutex mutex;
    RequestState state = RequestState::Decoding;
    DecodedImage image;
    std::string error;
};

TextureRequest::TextureRequest(std::string address, std::optional<PictureBounds> bounds)
    : _address(std::move(address)),
      _path(PathFromAddress(_address)),
      _bounds(bounds),
      _shared(std::make_shared<Shared>()) {}

// A job still waiting then skips its decode, and one already decoding throws its result away.
TextureRequest::~TextureRequest() {
    Abort();
}

std::shared_ptr<TextureRequest> TextureRequest::Get(std::string_view address,
                                                    std::optional<PictureBounds> bounds) {
    // Start calls weak_from_this, which is empty until a shared_ptr owns the object, so it cannot
    // run from the constructor.
    std::shared_ptr<TextureRequest> request(new TextureRequest(std::string(address), bounds));
    request->Start();
    return request;
}

std::string TextureRequest::PathFromAddress(std::string_view address) {
    // The archive form passes the path as it is; a file address may be %-escaped.
    if (address.starts_with(kJarPrefix)) {
        return std::string(address.substr(kJarPrefix.size()));
    }
    if (address.starts_with(kFilePrefix)) {
        std::string_view rest = address.substr(kFilePrefix.size());
        if (rest.starts_with("localhost/")) {
            rest.remove_prefix(std::string_view("localhost").size());
        }
        return PercentDecoded(rest);
    }
    return std::string(address);
}

void TextureRequest::Start() {
    // The job captures copies and a weak pointer, never this, so a queued job does not keep the
    // request alive.
    std::weak_ptr<TextureRequest> weakSelf = weak_from_this();
    std::shared_ptr<Shared> shared = _shared;
    std::string path = _path;
    std::optional<PictureBounds> bounds = _bounds;
    core::WorkerPool::Instance().Enqueue([weakSelf, shared, path, bounds] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->state != RequestState::Decoding) {
                return;  // aborted before its turn
            }
        }
        DecodedImage image;
        std::string error;
        try {
            image = DecodeImageFile(path, bounds);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        // SDL keeps its error text per thread and frees it only for threads SDL started.
        SDL_TLSCleanup();
        {
            std::lock_guard lock(shared->mutex);
            // Checked again because the lock is not held while decoding, and Abort may have come
            // in between; its state and error must stand.
            if (shared->state != RequestState::Decoding) {
                return;
            }
            if (error.empty()) {
                shared->image = std::move(image);
                shared->state = RequestState::Decoded;
            } else {
                shared->error = std::move(error);
                shared->state = RequestState::Failed;
            }
        }
        // Upload in the next drain even if nobody polls; polling first is as good.
        core::SynchronizationContext::FrameThread().Post([weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->UploadIfDecoded();
            }
        });
    });
}

void TextureRequest::UploadIfDecoded() {
    DecodedImage image;
    {
        std::lock_guard lock(_shared->mutex);
        if (_shared->state != RequestState::Decoded) {
            return;
        }
        // Taking the pixels and moving to Uploaded under one lock makes the upload happen once:
        // the later of poll and callback finds another state and returns. The upload itself runs
        // outside the lock.
        image = std::move(_shared->image);
        _shared->state = RequestState::Uploaded;
    }
    _texture = render::Texture::FromDecoded(image);
    if (_texture == nullptr) {
        std::lock_guard lock(_shared->mutex);
        _shared->state = RequestState::Failed;
        _shared->error = "Cannot upload picture " + _path;
    }
}

bool TextureRequest::IsDone() {
    UploadIfDecoded();
    std::lock_guard lock(_shared->mutex);
    // Failed and Aborted count as done too, so a caller has to look at the texture or the error to
    // tell them apart.
    return _shared->state != RequestState::Decoding;
}

TexturePtr TextureRequest::Texture() {
    UploadIfDecoded();
    return _texture;
}

std::string TextureRequest::Error() {
    std::lock_guard lock(_shared->mutex);
    return _shared->error;
}

void TextureRequest::Abort() {
    std::lock_guard lock(_shared->mutex);
    // A finished request keeps its outcome: after Uploaded or Failed this changes neither texture
    // nor error.
    if (_shared->state == RequestState::Decoding || _shared->state == RequestState::Decoded) {
        _shared->state = RequestState::Aborted;
        _shared->image = {};
        _shared->error = "Request aborted";
    }
}

}  // namespace engine::render
