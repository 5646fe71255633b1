#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/decoded_image.h"
#include "engine/render/texture.h"

namespace engine::render {

// A request for a picture in a local file, as a game engine's texture request: the file is
// decoded on a worker and uploaded on the frame thread; the frame thread polls it once per frame.
//
//   auto request = TextureRequest::Get("jar:file:///data/preview.png");
//   … each frame: if (request->IsDone()) { request->Texture() or request->Error() }
//
// Addresses: "jar:file://" + absolute path, "file://" + path, or a plain path.
// The upload happens in the first IsDone() after the worker finished, or in the frame queue's
// drain (SynchronizationContext::FrameThread), whichever comes first.
// Errors: a missing or undecodable file makes the request done with a non-empty Error() and a
// null Texture(). Abort() makes it done at once with the error "Request aborted".
// With `bounds` the worker shrinks a larger picture to fit inside them before the upload
// (DecodeImageFile), so that only the small one is ever uploaded.
class TextureRequest : public std::enable_shared_from_this<TextureRequest> {
public:
    static std::shared_ptr<TextureRequest> Get(std::string_view address,
                                               std::optional<PictureBounds> bounds = std::nullopt);
    ~TextureRequest();

    const std::string& Address() const { return _address; }
    // The file path the address names.
    const std::string& Path() const { return _path; }

    bool IsDone();
    TexturePtr Texture();
    std::string Error();
    void Abort();

    // The file path that an address names ("jar:file://", "file://" or none); "file://" may
    // carry a host part ("file://localhost/x") and %-escapes, both undone here.
    static std::string PathFromAddress(std::string_view address);

private:
    struct Shared;
    TextureRequest(std::string address, std::optional<PictureBounds> bounds);
    void Start();
    void UploadIfDecoded();

    std::string _address;
    std::string _path;
    std::optional<PictureBounds> _bounds;
    std::shared_ptr<Shared> _shared;
    TexturePtr _texture;
};

}  // namespace engine::render
