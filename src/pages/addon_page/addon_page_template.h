#pragma once

#include "engine/scene/scene_object.h"

namespace pages::addon_page {

// The addon page's container: the header with its "BackButton"; the vertical scroll view
// "DescriptionScrollRect" holding the paging screenshot gallery "ImagesScrollRect" (its views
// "Screenshot_<i>", a nested scroll view that hands vertical drags to the page), the spinner
// "DescriptionLoadingElement" and the description labels "Description_<i>" with native ads
// between them; at the bottom the "SupportedVersionsButton" and the "RewardButton" (download).
struct AddonPageTemplate {
    // One gallery picture's box (16:9), also the description's width.
    static constexpr float ContentWidth = 984;
    static constexpr float GalleryHeight = 553.5f;

    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
    // One screenshot view: a fitted picture with a spinner ("ScreenshotLoadingElement").
    static engine::scene::SceneObject& BuildScreenshot(engine::scene::SceneObject* parent);
    // One description label.
    static engine::scene::SceneObject& BuildDescription(engine::scene::SceneObject* parent);
};

}  // namespace pages::addon_page
