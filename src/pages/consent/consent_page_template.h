#pragma once

#include "engine/scene/scene_object.h"

namespace pages::consent {

// The consent page's container: a header with the title, the explanation
// "PreviewTextScrollRect" with "SettingsButton" under it, the toggles view "TogglesView" (a
// hint and "TogglesScrollRect", hidden at first) and "AcceptButton" at the bottom. Rows come
// from AdsToggleTemplate. The back key does not close it: the start road waits for accept.
struct ConsentPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::consent
