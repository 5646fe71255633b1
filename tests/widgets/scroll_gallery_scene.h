#pragma once

// A paging gallery as the addon page builds one: a horizontal scroll view whose content hangs
// from the view's top-left corner and lays its pictures out side by side, each as large as the
// view, with a size notifier for the FixedScrollRect.
//
//   Gallery  Image + RectMask, ScrollRect (horizontal, no inertia), FixedScrollRect
//     Content  anchored top-left, HorizontalLayoutGroup, ContentSizeFitter, size notifier
//       Picture 0 … n−1  Image

#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "widgets/fixed_scroll_rect.h"
#include "widgets/on_rect_transform_size_changed_notifier.h"

namespace widgets::testing {

struct GalleryScene {
    engine::scene::SceneObject* view = nullptr;
    engine::scene::SceneObject* content = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    FixedScrollRect* fixed = nullptr;
    std::vector<engine::scene::SceneObject*> pictures;

    float ContentX() const { return content->Transform().AnchoredPosition().x; }
};

// `rect` is the gallery's place in its parent (from the parent's bottom-left corner).
inline GalleryScene BuildGallery(engine::scene::SceneObject& parent, const engine::math::Rect& rect,
                                 int pictureCount) {
    using engine::scene::SceneObject;
    GalleryScene gallery;
    SceneObject& view = SceneObject::Create("Gallery", &parent);
    view.Transform().SetAnchors({0, 0}, {0, 0});
    view.Transform().SetPivot({0, 0});
    view.Transform().SetAnchoredPosition(rect.Position());
    view.Transform().SetSizeDelta(rect.Size());
    view.AddComponent<engine::ui::Image>();
    view.AddComponent<engine::ui::RectMask>();
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    scroll.SetIsVertical(false);
    scroll.SetIsInertia(false);
    auto& fixed = view.AddComponent<FixedScrollRect>();

    SceneObject& content = SceneObject::Create("Content", &view);
    content.Transform().SetAnchors({0, 1}, {0, 1});
    content.Transform().SetPivot({0, 1});
    content.Transform().SetSizeDelta({0, rect.height});
    content.AddComponent<engine::ui::HorizontalLayoutGroup>();
    content.AddComponent<engine::ui::ContentSizeFitter>().SetHorizontalFit(
        engine::ui::FitMode::PreferredSize);
    content.AddComponent<OnRectTransformSizeChangedNotifier>();
    scroll.SetContent(&content);
    for (int i = 0; i < pictureCount; ++i) {
        SceneObject& picture = SceneObject::Create("Picture" + std::to_string(i), &content);
        picture.Transform().SetSizeDelta(rect.Size());
        picture.AddComponent<engine::ui::Image>();
        gallery.pictures.push_back(&picture);
    }
    fixed.Initialize();
    gallery.view = &view;
    gallery.content = &content;
    gallery.scroll = &scroll;
    gallery.fixed = &fixed;
    return gallery;
}

}  // namespace widgets::testing
