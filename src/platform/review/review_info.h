#pragma once

#include <cstdint>

namespace platform::review {

// The token a successful review-flow request gives, to be handed to the launch.
struct ReviewInfo {
    uint64_t token = 0;
};

}  // namespace platform::review
