#include "engine/core/approximately.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::core {

bool Approximately(float a, float b) {
    // denorm_min is the smallest positive float (what engines call Epsilon).
    constexpr float tiny = std::numeric_limits<float>::denorm_min() * 8.0f;
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, tiny);
}

}  // namespace engine::core
