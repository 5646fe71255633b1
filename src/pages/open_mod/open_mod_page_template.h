#pragma once

#include "engine/scene/scene_object.h"

namespace pages::open_mod {

// The open-mod page's container: the header with its "BackButton", the result line
// "ResultText", the progress bar "LoadingBar", and the "OpenAddonButton", "ReloadButton" and
// "RateUsButton". The app's page has no percent label: the bar alone shows the progress.
struct OpenModPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
    // The same with the percent label "LoadingBarPercentsText" beside the bar.
    static engine::scene::SceneObject& BuildWithPercentsText(engine::scene::SceneObject* parent);

private:
    static engine::scene::SceneObject& BuildWith(engine::scene::SceneObject* parent,
                                                 bool isWithPercentsText);
};

}  // namespace pages::open_mod
