#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "support/engine_harness.h"

namespace widgets::testing {

// A fresh headless engine with a 540 × 960 screen and one canvas without a scaler, so one
// interface unit is one screen pixel.
class LayoutHelpersTest : public ::testing::Test {
protected:
    LayoutHelpersTest() {
        engine::render::Screen::Instance().Reset();
        canvas = &engine::scene::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    ~LayoutHelpersTest() override {
        engine::testing::EngineHarness::ResetEngine();
        engine::render::Screen::Instance().Reset();
    }

    // An element at (x, y) from its parent's bottom-left corner, of the given size.
    static engine::scene::SceneObject& MakeElement(const std::string& name,
                                                   engine::scene::SceneObject& parent,
                                                   const engine::math::Rect& rect) {
        engine::scene::SceneObject& object = engine::scene::SceneObject::Create(name, &parent);
        engine::scene::RectTransform& transform = object.Transform();
        transform.SetAnchors({0, 0}, {0, 0});
        transform.SetPivot({0, 0});
        transform.SetAnchoredPosition(rect.Position());
        transform.SetSizeDelta(rect.Size());
        return object;
    }

    engine::testing::EngineHarness harness;
    engine::scene::SceneObject* canvas = nullptr;
};

}  // namespace widgets::testing
