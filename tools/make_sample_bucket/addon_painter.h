#pragma once

#include "canvas.h"
#include "random.h"

namespace tools::make_sample_bucket {

// Pictures for addons: a small build of textured isometric blocks on a glowing backdrop, with
// sparkles, as if new things had just been placed in the world.
class AddonPainter {
public:
    static void Paint(Canvas& canvas, Random& random);
};

}  // namespace tools::make_sample_bucket
