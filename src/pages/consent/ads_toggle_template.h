#pragma once

#include "engine/scene/scene_object.h"

namespace pages::consent {

// One network's row of the consent page: "MediatorText" (the network's name), the caption
// "PersonalizedAdsText", the switch "Toggle" and "PrivacyPolicyButton"; the AdsToggle sits on
// the root. Layout places every part, so the row grows with texts that wrap.
struct AdsToggleTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::consent
