#pragma once

#include "engine/scene/scene_object.h"

namespace pages::start_loading {

// The start loading page's container: title, spinner, loading and failure captions, progress
// bar and restart button ("LoadingText", "FailedText", "LoadingBar", "RestartButton").
struct StartLoadingPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::start_loading
