#pragma once

#include <array>
#include <cstdint>

namespace engine::physics {

// Scene-wide physics settings: which layers touch which. Every pair of the 32 layers collides
// until told otherwise. Frame thread only.
class Physics {
public:
    static constexpr int LayerCount = 32;

    // Symmetric: (a, b) and (b, a) are one setting. Layers outside 0..31 are ignored.
    static void SetLayerCollision(int a, int b, bool isColliding);
    static bool IsLayerCollision(int a, int b);
    // Every pair collides again (a fresh engine in tests).
    static void ResetLayerCollisions();

private:
    static std::array<uint32_t, LayerCount>& Matrix();
};

}  // namespace engine::physics
