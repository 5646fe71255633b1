#pragma once

#include "canvas.h"
#include "random.h"

namespace tools::make_sample_bucket {

// Landscapes for worlds: a sky by time of day, far ridges, blocky near ground with trees, water
// and sometimes a castle on the hills.
class WorldPainter {
public:
    static void Paint(Canvas& canvas, Random& random);
};

}  // namespace tools::make_sample_bucket
