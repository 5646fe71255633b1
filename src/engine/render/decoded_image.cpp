/*
 * Loads a picture file into tightly packed RGBA bytes, shrinking it when bounds ask for that. The
 * cheap checks come first: the file exists, then its header declares an acceptable size, and only
 * then is it decoded. Rows pass through RowReader, which hands out the surface's own memory if
 * that is already RGBA and otherwise converts into a buffer of one row. They are then either
 * copied or averaged by Shrink. A failed row conversion is remembered by the reader and thrown
 * once the rows have been read.
 */
#include "engine/render/decoded_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/picture_header.h"

namespace engine::render {

namespace {

// IMG_Init keeps process-wide flags without a lock; doing it once up front lets workers decode
// at the same time.
void InitImageOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The rows of a surface as RGBA, one at a time: a 24-bit picture is never held twice in full.
class RowReader {
public:
    explicit RowReader(SDL_Surface& surface)
        : _surface(surface),
          _isRgba(surface.format->format == SDL_PIXELFORMAT_RGBA32),
          _row(_isRgba ? 0 : static_cast<size_t>(surface.w) * 4) {
        // SDL requires some surfaces to be locked before their pixels are read; the lock lasts as
        // long as the reader.
        SDL_LockSurface(&_surface);
    }
    ~RowReader() { SDL_UnlockSurface(&_surface); }
    // A copy would unlock the surface a second time when destroyed.
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // The pointer may lead into the shared row buffer, so it holds only until the next call. y
    // must lie within the surface's height.
    const uint8_t* Row(int y) {
        // Steps by pitch, not by width times pixel size, because SDL may pad the rows.
        const auto* source = static_cast<const uint8_t*>(_surface.pixels) +
                             static_cast<size_t>(y) * static_cast<size_t>(_surface.pitch);
        if (_isRgba) {
            return source;
        }
        if (SDL_ConvertPixels(_surface.w, 1, _surface.format->format, source, _surface.pitch,
                              SDL_PIXELFORMAT_RGBA32, _row.data(), _surface.w * 4) != 0 &&
            _error.empty()) {
            // Only the first error is kept, and the row is returned even so with unreliable
            // contents; the caller must look at Error() before using the result.
            _error = SDL_GetError();
        }
        return _row.data();
    }
    const std::string& Error() const { return _error; }

private:
    SDL_Surface& _surface;
    bool _isRgba;
    std::vector<uint8_t> _row;
    std::string _error;
};

// Box filter: each target pixel averages the source pixels whose centres fall inside it. Colour
// is weighted by alpha, so that transparent pixels do not darken the edges they border.
void Shrink(RowReader& rows, int width, int height, DecodedImage& image) {
    const int targetWidth = image.width;
    const int targetHeight = image.height;
    std::vector<int> column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Ten source columns shrunk to four map to 0,0,0,1,1,2,2,2,3,3.
        column[static_cast<size_t>(x)] =
            static_cast<int>(static_cast<int64_t>(x) * targetWidth / width);
    }
    // Per target pixel of the current target row: sum of r·a, g·a, b·a, a, and the count.
    std::vector<uint64_t> sums(static_cast<size_t>(targetWidth) * 5);
    int sourceRow = 0;
    for (int ty = 0; ty < targetHeight; ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        // Ten rows shrunk to four end at 2, 5, 7 and 10. The last end is exactly the height and
        // sourceRow is not reset between target rows, so each source row is read once, in order.
        const int lastRow = static_cast<int>(static_cast<int64_t>(ty + 1) * height / targetHeight);
        for (; sourceRow < lastRow; ++sourceRow) {
            const uint8_t* pixel = rows.Row(sourceRow);
            for (int x = 0; x < width; ++x, pixel += 4) {
                uint64_t* sum = &sums[static_cast<size_t>(column[static_cast<size_t>(x)]) * 5];
                const uint64_t alpha = pixel[3];
                sum[0] += pixel[0] * alpha;
                sum[1] += pixel[1] * alpha;
                sum[2] += pixel[2] * alpha;
                sum[3] += alpha;
                sum[4] += 1;
            }
        }
        uint8_t* out = image.rgba.data() + static_cast<size_t>(ty) * targetWidth * 4;
        for (int tx = 0; tx < targetWidth; ++tx, out += 4) {
            const uint64_t* sum = &sums[static_cast<size_t>(tx) * 5];
            const uint64_t count = std::max<uint64_t>(sum[4], 1);
            const uint64_t alpha = sum[3];
            for (int channel = 0; channel < 3; ++channel) {
                // Adding half the divisor rounds to nearest. An opaque red pixel beside a
                // transparent one gives 255 * 255 / 255 = 255, so the red stays full, while the
                // alpha below becomes (255 + 1) / 2 = 128. With no alpha at all the colour is 0,
                // which also avoids dividing by zero.
                out[channel] =
                    alpha == 0 ? 0 : static_cast<uint8_t>((sum[channel] + alpha / 2) / alpha);
            }
            out[3] = static_cast<uint8_t>((alpha + count / 2) / count);
        }
    }
}

}  // namespace

PictureBounds FitInside(int width, int height, PictureBounds bounds) {
    const int maxWidth = std::max(bounds.width, 1);
    const int maxHeight = std::max(bounds.height, 1);
    if (width <= maxWidth && height <= maxHeight) {
        return {width, height};
    }
    // The tighter axis decides: 4000x3000 inside 800x800 has ratios 0.2 and 0.267, so it becomes
    // 800x600.
    const double scale =
        std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    const auto fit = [scale](int side, int most) {
        // A very flat picture would round to nothing: 5000x2 inside 100x100 scales by 0.02, and
        // the height of 0.04 is raised to 1.
        return std::clamp(static_cast<int>(std::lround(side * scale)), 1, most);
    };
    return {fit(width, maxWidth), fit(height, maxHeight)};
}

DecodedImage DecodeImageFile(const std::filesystem::path& path,
                             std::optional<PictureBounds> bounds) {
    InitImageOnce();
    std::error_code code;
    // The error_code overload returns false where the other would throw a filesystem error, so
    // callers get an ImageDecodeError.
    if (!std::filesystem::is_regular_file(path, code)) {
        throw ImageDecodeError("Picture file not found: " + path.string());
    }
    // A few dozen bytes of the header, before the decoder can be made to take gigabytes.
    if (std::optional<PictureHeader::Size> size = PictureHeader::ReadSize(path)) {
        // The product is formed only once both sides are within the limit. 8192x2048 is exactly
        // the permitted total and passes; 8192x2049 does not.
        if (size->width > MaxPictureSide || size->height > MaxPictureSide ||
            size->width * size->height > MaxPicturePixels) {
            throw ImageDecodeError("Picture " + path.string() + " declares " +
                                   std::to_string(size->width) + "x" +
                                   std::to_string(size->height) + " pixels, more than the " +
                                   std::to_string(MaxPicturePixels) + " pixels (" +
                                   std::to_string(MaxPictureSide) + " a side) a picture may have");
        }
    }
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (loaded == nullptr) {
        throw ImageDecodeError("Cannot decode picture " + path.string() + ": " + IMG_GetError());
    }
    if (loaded->w <= 0 || loaded->h <= 0) {
        throw ImageDecodeError("Picture has no pixels: " + path.string());
    }
    // Paletted pictures cannot be converted row by row; they are a quarter of the size anyway.
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) ||
        SDL_ISPIXELFORMAT_FOURCC(loaded->format->format)) {
        // SDL_ConvertPixels receives a format code but no palette, so indexed colours need this
        // call on the whole surface.
        SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (converted == nullptr) {
            throw ImageDecodeError("Cannot convert picture " + path.string() + ": " +
                                   SDL_GetError());
        }
        loaded = std::move(converted);
    }
    const PictureBounds target =
        bounds ? FitInside(loaded->w, loaded->h, *bounds) : PictureBounds{loaded->w, loaded->h};
    // Created after any conversion, because it refers to the final surface, and declared after it,
    // so that it unlocks before the surface is freed.
    RowReader rows(*loaded);
    DecodedImage image;
    image.width = target.width;
    image.height = target.height;
    image.rgba.resize(static_cast<size_t>(target.width) * target.height * 4);
    if (target.width == loaded->w && target.height == loaded->h) {
        const size_t rowBytes = static_cast<size_t>(target.width) * 4;
        for (int row = 0; row < loaded->h; ++row) {
            std::memcpy(image.rgba.data() + row * rowBytes, rows.Row(row), rowBytes);
        }
    } else {
        Shrink(rows, loaded->w, loaded->h, image);
    }
    // Checked before returning, so that an image with a badly converted row never leaves this
    // function.
    if (!rows.Error().empty()) {
        throw ImageDecodeError("Cannot convert picture " + path.string() + ": " + rows.Error());
    }
    return image;
}

}  // namespace engine::render
