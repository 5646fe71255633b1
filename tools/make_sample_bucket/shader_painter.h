#pragma once

#include "canvas.h"
#include "random.h"

namespace tools::make_sample_bucket {

// Pictures for shaders: light is the subject. A dramatic sky with sun rays or an aurora, dark
// ridges, and water that mirrors the sky with a shimmering sun path.
class ShaderPainter {
public:
    static void Paint(Canvas& canvas, Random& random);
};

}  // namespace tools::make_sample_bucket
