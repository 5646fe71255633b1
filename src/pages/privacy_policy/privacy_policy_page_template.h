#pragma once

#include "engine/scene/scene_object.h"

namespace pages::privacy_policy {

// The privacy policy page's container: a header with the title and "BackButton", the language
// row with the flag dropdown "LanguageDropdown", the scrolling policy text "TextScrollRect"
// (its links open the networks' privacy pages) and "ApplyButton" at the bottom.
struct PrivacyPolicyPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::privacy_policy
