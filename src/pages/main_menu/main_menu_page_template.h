#pragma once

#include "engine/scene/scene_object.h"

namespace pages::main_menu {

// The main menu's container: title, the addons button ("ToAddonsButton"), the instruction
// dropdown ("InstructionDropdown"), the privacy policy button ("ToPrivacyPolicyButton").
struct MainMenuPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::main_menu
