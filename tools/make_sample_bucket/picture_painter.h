#pragma once

#include <string_view>

#include "canvas.h"
#include "content_kind.h"
#include "random.h"

namespace tools::make_sample_bucket {

// Paints an item's pictures: the scene of its kind, and on previews its title in block letters
// on a plate.
class PicturePainter {
public:
    static void PaintScene(Canvas& canvas, ContentKind kind, Random& random);
    // One line, or two when one would make the letters too small to read.
    static void PaintTitle(Canvas& canvas, ContentKind kind, std::string_view title);
};

}  // namespace tools::make_sample_bucket
