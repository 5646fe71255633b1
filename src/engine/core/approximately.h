#pragma once

namespace engine::core {

// Float equality as game engines define it: |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest
// positive float). Close values near zero compare equal; large values compare relatively.
bool Approximately(float a, float b);

}  // namespace engine::core
