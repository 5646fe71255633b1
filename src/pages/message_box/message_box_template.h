#pragma once

#include "engine/scene/scene_object.h"

namespace pages::message_box {

// The message box's container: a dimmed backdrop whose "BackgroundButton" closes the box, a
// centred panel "MessageBoxPanel" with the scrolling text "TextScrollRect" (its label
// "MessageText"), the spinner "LoadingElement" and the "OkButton".
struct MessageBoxTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::message_box
