#pragma once

#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "widgets/image_controller.h"
#include "widgets/rounding_loading_element.h"

namespace ads::native {

// The elements of a native ad place, as its template binds them; any of them may be absent.
// Every element carries a box collider: its tap target once registered with an ad.
struct NativeComponentsBindings {
    engine::scene::ObjectRef<widgets::RoundingLoadingElement> loadingElement;
    engine::scene::ObjectRef<engine::ui::Text> advertiserText;
    engine::scene::ObjectRef<engine::ui::Text> bodyText;
    engine::scene::ObjectRef<engine::ui::Text> headlineText;
    engine::scene::ObjectRef<engine::ui::Text> buttonText;
    // The call-to-action button's picture, hidden while loading.
    engine::scene::ObjectRef<engine::scene::SceneObject> buttonImageObject;
    engine::scene::ObjectRef<widgets::ImageController> iconTexture;
    engine::scene::ObjectRef<widgets::ImageController> imageTexture;
    engine::scene::ObjectRef<widgets::ImageController> adChoicesLogoTexture;
};

}  // namespace ads::native
