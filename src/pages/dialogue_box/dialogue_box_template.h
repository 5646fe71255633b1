#pragma once

#include "engine/scene/scene_object.h"

namespace pages::dialogue_box {

// The dialogue box's container: a dimmed backdrop whose "BackgroundButton" answers no, a centred
// panel "DialogueBoxPanel" with the question "DialogueText", the box's own native ad place
// "DialogueNativeAd" and the "YesButton" and "NoButton" side by side.
struct DialogueBoxTemplate {
    static constexpr float PanelWidth = 960;
    static constexpr float PanelHeight = 1240;

    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::dialogue_box
