#pragma once

#include "engine/scene/scene_object.h"

namespace ads::native {

// The native ad place of the app: a rounded dark card (984 × 728 interface units, the list's
// width) with an "Ad" tag, the ad's icon, headline and advertiser, the ad-choices logo at the
// top right, the body, the main picture and an accent call-to-action button, and a spinner in
// the middle while it waits. Every element has a box collider fitted to its size.
class NativeAdTemplate {
public:
    static constexpr float Width = 984;
    static constexpr float Height = 728;

    // Builds one place under parent; its root carries the NativeComponentsContainer.
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace ads::native
