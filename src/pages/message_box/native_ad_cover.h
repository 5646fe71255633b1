#pragma once

#include "engine/scene/scene_object.h"

namespace pages::message_box {

// Makes a popup's element a cover of the native ads drawn below it: a box collider of the
// element's drawn size on the native-disabler layer. The ad elements it touches stop taking
// taps while it is shown (the network's SDK tests taps on colliders, not through the UI).
class NativeAdCover {
public:
    // The element keeps its pivot at its centre, where the collider is centred.
    static void Make(engine::scene::SceneObject& element);
};

}  // namespace pages::message_box
