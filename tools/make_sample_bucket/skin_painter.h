#pragma once

#include "canvas.h"
#include "random.h"

namespace tools::make_sample_bucket {

// Pictures for skins: one to three blocky characters, front view, each pixel of the skin a
// shaded square, under a spotlight.
class SkinPainter {
public:
    static void Paint(Canvas& canvas, Random& random);
};

}  // namespace tools::make_sample_bucket
