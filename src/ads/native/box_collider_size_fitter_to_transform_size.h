#pragma once

#include "engine/scene/component.h"

namespace ads::native {

// Makes the box collider on its object cover the object's rectangle (width, height and, since a
// box is centred on the pivot, its centre; depth unchanged): once before the first frame, and
// again whenever the rectangle's size changes, so a tap target always matches what is drawn.
class BoxColliderSizeFitterToTransformSize : public engine::scene::Component {
protected:
    void Start() override { Fit(); }
    void OnRectTransformDimensionsChange() override { Fit(); }

private:
    void Fit();
};

}  // namespace ads::native
