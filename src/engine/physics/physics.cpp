/*
 * Keeps one 32-bit mask per layer in an engine-wide slot, where bit b of row a says whether layers
 * a and b collide; writes touch both rows, so a lookup reads just one.
 */
#include "engine/physics/physics.h"

#include <memory>

#include "engine/core/service_slots.h"

namespace engine::physics {

namespace {

bool IsValidLayer(int layer) {
    return layer >= 0 && layer < Physics::LayerCount;
}

}  // namespace

std::array<uint32_t, Physics::LayerCount>& Physics::Matrix() {
    return core::ServiceSlots::Engine().Get<std::array<uint32_t, LayerCount>>([] {
        auto all = std::make_unique<std::array<uint32_t, LayerCount>>();
        all->fill(0xffffffffu);
        return all;
    });
}

void Physics::SetLayerCollision(int a, int b, bool isColliding) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        return;
    }
    auto& matrix = Matrix();
    if (isColliding) {
        // Layers 3 and 5: row 3 gains bit 5 (0x20) and row 5 gains bit 3 (0x08).
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
}

bool Physics::IsLayerCollision(int a, int b) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        return false;
    }
    return (Matrix()[a] >> b) & 1u;
}

void Physics::ResetLayerCollisions() {
    Matrix().fill(0xffffffffu);
}

}  // namespace engine::physics
