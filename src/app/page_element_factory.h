#pragma once

#include <string>
#include <vector>

#include "app/anchored_position_animation_parameters.h"
#include "app/canvas_group_animation_parametes.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"
#include "localization/localized_string.h"

namespace app {

// The building blocks of page templates, in the app's look (widgets::PageStyle). Positions are
// interface units from the parent's top-left corner, x right and y down, as a page is drawn up;
// FromTopLeft turns them into anchors and a pivot.
//
// A container template: FullScreenRoot / OverlayRoot (canvas group and animator already on it),
// then the page's elements under it, then the container component last, so that its creation
// hook sees everything.
class PageElementFactory {
public:
    using SceneObject = engine::scene::SceneObject;
    using Texts = std::vector<localization::LocalizedString>;

    // Stretched over the canvas inside the safe area above the banner strip, with a background
    // panel, a canvas group and a SimplePageAnimator.
    static SceneObject& FullScreenRoot(const std::string& name,
                                       const AnchoredPositionAnimationParameters& animations);
    // Stretched over the whole canvas with a dimming backdrop that catches taps, a canvas group
    // and an OverlayPageAnimator.
    static SceneObject& OverlayRoot(const std::string& name,
                                    const CanvasGroupAnimationParametes& animations);

    // Where an overlay's panel goes: stretched over the overlay inside the safe area above the
    // banner strip, as a full-screen page's root is. A panel centred in it with FitPanel shrinks
    // to fit a window too short or narrow for it.
    static SceneObject& PanelZone(SceneObject& root);
    static void FitPanel(SceneObject& panel);

    static void FromTopLeft(SceneObject& object, const engine::math::Rect& box);
    // A full-width band at a distance from the parent's top (left and right margins kept).
    static void TopBand(SceneObject& object, float top, float height, float margin);
    // A full-width band at a distance from the parent's bottom.
    static void BottomBand(SceneObject& object, float bottom, float height, float margin);
    static void Stretch(SceneObject& object, float inset = 0);
    // Fills the parent between a top and a bottom distance.
    static void StretchBetween(SceneObject& object, float top, float bottom, float margin);

    // A rounded panel (nine-slice "panel"), or a plain rectangle without the picture.
    static engine::ui::Image& Panel(const std::string& name, SceneObject& parent,
                                    engine::math::Color color);
    static engine::ui::Text& Label(
        const std::string& name, SceneObject& parent, const std::string& text, float size,
        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleLeft);
    // A label that shows the current language's entry and follows language changes.
    static engine::ui::Text& LocalizedLabel(
        const std::string& name, SceneObject& parent, const Texts& texts, float size,
        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleLeft);
    // An accent (or panel-coloured) button with a localized caption.
    static engine::ui::Button& Button(const std::string& name, SceneObject& parent,
                                      const Texts& caption, bool isAccent = true);
    // A square button showing an icon picture.
    static engine::ui::Button& IconButton(const std::string& name, SceneObject& parent,
                                          const std::string& iconSprite);
    // A title bar at the top with an optional back button named "BackButton".
    static SceneObject& Header(SceneObject& parent, const Texts& title, bool isWithBackButton);
    // A dropdown with a caption label and a localized placeholder (shown for value −1).
    static engine::ui::Dropdown& Dropdown(const std::string& name, SceneObject& parent,
                                          const Texts& placeholder);
    // A horizontal bar 0..1 without a handle (progress).
    static engine::ui::Slider& ProgressBar(const std::string& name, SceneObject& parent);
    // A masked vertical scroll view with a scrollbar; its content is a vertical layout that
    // grows with its children (ScrollRect::Content()).
    static engine::ui::ScrollRect& VerticalScrollView(const std::string& name, SceneObject& parent);
    // The page's body from `top` (below its header) to its bottom: a masked vertical scroll view
    // whose content is the view's height, or minimumHeight (the height the page is drawn up
    // for) when the view is shorter, so a short window scrolls the page instead of squeezing or
    // overlapping its controls. The page's elements go into the returned content and are
    // placed from its top and bottom as they would be on the page itself; on a window wider
    // than the upright page the body is a column of that width in the middle. It stops at its ends
    // (a page that fits does not move under a drag) and shows its bar only when it scrolls.
    static SceneObject& ScrollingBody(SceneObject& root, float top, float minimumHeight);
    // A spinner that turns without progress.
    static SceneObject& Spinner(const std::string& name, SceneObject& parent, float size);

private:
    // A bar along the view's right edge, `inset` from it, driving the scroll view.
    static void AddVerticalScrollbar(engine::ui::ScrollRect& scroll, float inset);
};

}  // namespace app
