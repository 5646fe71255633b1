#pragma once

#include "engine/scene/scene_object.h"

namespace pages::addons_list {

// One card of the list (984 × 700 interface units, the native ad's width): the item's preview
// "PreviewImage" (16:9, covering its frame) with its spinner "PreviewLoadingElement", and the
// name "AddonName" under it; the whole card is the button.
struct AddonsListCardTemplate {
    static constexpr float Width = 984;
    static constexpr float PreviewHeight = 553.5f;
    static constexpr float NameHeight = 146;
    static constexpr float Height = PreviewHeight + NameHeight;

    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::addons_list
