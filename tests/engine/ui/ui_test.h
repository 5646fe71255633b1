#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "support/engine_harness.h"

namespace engine::math {

// Readable failure messages for geometry.
inline void PrintTo(const Vector2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ")";
}

}  // namespace engine::math

namespace engine::ui::testing {

// A fresh headless engine with a 540 × 960 screen. Canvases made here have no scaler unless
// asked, so one interface unit is one screen pixel and positions read plainly.
class UiTest : public ::testing::Test {
protected:
    // The harness's fresh engine has a fresh screen too.
    ~UiTest() override { engine::testing::EngineHarness::ResetEngine(); }

    static scene::SceneObject& MakeCanvas(const std::string& name, int sortingOrder = 0,
                                          bool isScaled = false) {
        scene::SceneObject& object = scene::SceneObject::Create(name);
        if (isScaled) {
            object.AddComponent<CanvasScaler>();
        }
        object.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return object;
    }

    // An element at (x, y) from its parent's bottom-left corner, of the given size.
    static scene::SceneObject& MakeElement(const std::string& name, scene::SceneObject& parent,
                                           const math::Rect& rect) {
        scene::SceneObject& object = scene::SceneObject::Create(name, &parent);
        scene::RectTransform& transform = object.Transform();
        transform.SetAnchors({0, 0}, {0, 0});
        transform.SetPivot({0, 0});
        transform.SetAnchoredPosition(rect.Position());
        transform.SetSizeDelta(rect.Size());
        return object;
    }

    // An element that fills its parent.
    static scene::SceneObject& MakeStretched(const std::string& name, scene::SceneObject& parent) {
        scene::SceneObject& object = scene::SceneObject::Create(name, &parent);
        object.Transform().SetAnchors({0, 0}, {1, 1});
        object.Transform().SetSizeDelta({0, 0});
        return object;
    }

    engine::testing::EngineHarness harness;
};

}  // namespace engine::ui::testing
