#pragma once

#include "engine/scene/scene_object.h"

namespace pages::addons_list {

// The addons list page's container: the header with its "BackButton" and the list
// "AddonsScrollRect" (the variant with native ads) filling the page below it; its content is
// anchored at the list's middle, so that the list's show band covers the window at every
// supported window size (DynamicScrollRect's window-covering modifiers).
struct AddonsListPageTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
    // The end-of-list spinner, in a row as wide as a card.
    static engine::scene::SceneObject& BuildLoadingElement(engine::scene::SceneObject* parent);
};

}  // namespace pages::addons_list
