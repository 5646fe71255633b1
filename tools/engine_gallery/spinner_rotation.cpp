#include "tools/engine_gallery/spinner_rotation.h"

#include "engine/core/clock.h"
#include "engine/scene/rect_transform.h"

namespace tools::engine_gallery {

void SpinnerRotation::Update() {
    // Positive rotation is counter-clockwise with y up: a clockwise spin subtracts.
    Transform().Rotate(-degreesPerSecond * engine::core::Clock::Instance().DeltaTime());
}

}  // namespace tools::engine_gallery
