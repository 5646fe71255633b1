/*
 * Assembles page templates out of scene objects: a method creates an object, adds its components
 * in a set order and returns a reference, so the caller can go on placing it or hang more under
 * it. Larger blocks are put together from the smaller ones here, with Panel or Label creating a
 * graphic and the anchor helpers placing it. Those helpers take distances that count inward from
 * the parent's edges and turn them into anchor offsets, where y grows upward. No state is kept
 * between calls; what links the parts is the scene tree and the pointers handed to components.
 */
#include "app/page_element_factory.h"

#include "app/base_page_animator.h"
#include "app/overlay_page_animator.h"
#include "app/simple_page_animator.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/vertical_layout_group.h"
#include "localization/text_localization.h"
#include "widgets/page_body_fitter.h"
#include "widgets/page_style.h"
#include "widgets/save_zone_fitter.h"
#include "widgets/scale_to_fit_parent.h"
#include "widgets/static_rounding_loading_element.h"
#include "widgets/ui_sprites.h"

namespace app {

namespace {

using engine::math::Color;
using engine::math::Rect;
using engine::scene::SceneObject;
namespace ui = engine::ui;

}  // namespace

// The root is created without a parent, so the template stands alone until someone places it. The
// canvas group goes on ahead of the animator, so it is already there when the animator is added.
SceneObject& PageElementFactory::FullScreenRoot(
    const std::string& name, const AnchoredPositionAnimationParameters& animations) {
    SceneObject& root = SceneObject::Create(name);
    Stretch(root);
    root.AddComponent<widgets::SaveZoneFitter>();
    ui::Image& background = root.AddComponent<ui::Image>();
    background.SetColor(widgets::PageStyle::Background);
    root.AddComponent<ui::CanvasGroup>();
    root.AddComponent<SimplePageAnimator>(animations);
    return root;
}

// Unlike a full-screen page, this root gets no SaveZoneFitter: the backdrop has to cover the whole
// canvas, and the fitting is left to the child that PanelZone makes.
SceneObject& PageElementFactory::OverlayRoot(const std::string& name,
                                             const CanvasGroupAnimationParametes& animations) {
    SceneObject& root = SceneObject::Create(name);
    Stretch(root);
    // The backdrop dims the page below and catches its taps.
    root.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
    root.AddComponent<ui::CanvasGroup>();
    root.AddComponent<OverlayPageAnimator>(animations);
    return root;
}

// The zone carries no graphic of its own, so it adds nothing on top of the dimmed backdrop.
SceneObject& PageElementFactory::PanelZone(SceneObject& root) {
    SceneObject& zone = SceneObject::Create("PanelZone", &root);
    Stretch(zone);
    zone.AddComponent<widgets::SaveZoneFitter>();
    return zone;
}

// Adds the component and nothing else; the panel's size and position stay the caller's to set.
void PageElementFactory::FitPanel(SceneObject& panel) {
    panel.AddComponent<widgets::ScaleToFitParent>(widgets::PageStyle::Margin);
}

// Both anchors sit on the parent's top-left corner, so the size delta is the size itself. A box at
// x 24, y 40 of 200 by 100 gets the position (24, -40), because y counts down in the box and up in
// the transform.
void PageElementFactory::FromTopLeft(SceneObject& object, const Rect& box) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetAnchoredPosition({box.x, -box.y});
    transform.SetSizeDelta({box.width, box.height});
}

// The anchors span the parent's top edge, so the width is relative: a margin of 40 gives a delta
// of -80, and under a parent 1080 wide the band is 1000 wide. With the pivot on the top edge, more
// height grows the band downward and leaves its distance from the top alone.
void PageElementFactory::TopBand(SceneObject& object, float top, float height, float margin) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, -top});
    transform.SetSizeDelta({-2 * margin, height});
}

// The mirror of TopBand: the pivot is on the lower edge, so `bottom` goes in with its sign
// unchanged and more height grows the band upward.
void PageElementFactory::BottomBand(SceneObject& object, float bottom, float height, float margin) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 0}, {1, 0});
    transform.SetPivot({0.5f, 0});
    transform.SetAnchoredPosition({0, bottom});
    transform.SetSizeDelta({-2 * margin, height});
}

// Sets anchors, pivot, position and size, so it overrides any earlier placement; adjustments to
// one side must come after it. An inset of 16 gives a delta of -32, which leaves 16 free on each
// side.
void PageElementFactory::Stretch(SceneObject& object, float inset) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetAnchoredPosition({0, 0});
    transform.SetSizeDelta({-2 * inset, -2 * inset});
}

// Takes offsets instead of a size delta because the two distances may differ. The lower-left
// corner moves in by positive values and the upper-right by negative ones: top 200 and bottom 50
// give a lower offset of 50 and an upper one of -200.
void PageElementFactory::StretchBetween(SceneObject& object, float top, float bottom,
                                        float margin) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetOffsetMin({margin, bottom});
    transform.SetOffsetMax({-margin, -top});
}

// Leaves the transform as it was created, so each caller has to place the panel. The sliced type
// keeps the corners of the picture undistorted at different sizes.
ui::Image& PageElementFactory::Panel(const std::string& name, SceneObject& parent, Color color) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetSprite(widgets::UiSprites::Get("panel"));
    image.SetType(ui::ImageType::Sliced);
    image.SetColor(color);
    return image;
}

// Labels are not raycast targets, so a tap on the text goes to what lies behind it, such as the
// button a caption belongs to.
ui::Text& PageElementFactory::Label(const std::string& name, SceneObject& parent,
                                    const std::string& text, float size, ui::TextAnchor alignment) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(widgets::PageStyle::Text);
    label.SetAlignment(alignment);
    label.SetIsRaycastTarget(false);
    return label;
}

ui::Text& PageElementFactory::LocalizedLabel(const std::string& name, SceneObject& parent,
                                             const Texts& texts, float size,
                                             ui::TextAnchor alignment) {
    // Created empty because the localization component supplies the text. Asking for the current
    // language right away fills it now, not at the next language change.
    ui::Text& label = Label(name, parent, "", size, alignment);
    auto& localization = label.Object().AddComponent<localization::TextLocalization>(texts);
    localization.SetTextToActualLanguage();
    return label;
}

ui::Button& PageElementFactory::Button(const std::string& name, SceneObject& parent,
                                       const Texts& caption, bool isAccent) {
    ui::Image& background =
        Panel(name, parent, isAccent ? widgets::PageStyle::Accent : widgets::PageStyle::PanelLight);
    // The button sits on the same object as its background, so the whole panel takes the press and
    // shows the tint. The caption is registered as a content graphic separately, since it is a
    // graphic of its own.
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetColors(isAccent ? widgets::PageStyle::AccentTints : widgets::PageStyle::PanelTints);
    ui::Text& text = LocalizedLabel("Caption", background.Object(), caption,
                                    widgets::PageStyle::BodySize, ui::TextAnchor::MiddleCenter);
    Stretch(text.Object(), 16);
    button.AddContentGraphic(&text);
    return button;
}

// Like Button, but with a picture in place of the caption. The icon is inset by 24, so a 96 unit
// button shows it in a 48 unit square; keeping the aspect avoids distortion if the button is not
// placed as a square.
ui::Button& PageElementFactory::IconButton(const std::string& name, SceneObject& parent,
                                           const std::string& iconSprite) {
    ui::Image& background = Panel(name, parent, widgets::PageStyle::PanelLight);
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetColors(widgets::PageStyle::PanelTints);
    SceneObject& icon = SceneObject::Create("Icon", &background.Object());
    ui::Image& picture = icon.AddComponent<ui::Image>();
    picture.SetSprite(widgets::UiSprites::Get(iconSprite));
    picture.SetColor(widgets::PageStyle::Text);
    picture.SetIsPreserveAspect(true);
    picture.SetIsRaycastTarget(false);
    Stretch(icon, 24);
    button.AddContentGraphic(&picture);
    return button;
}

SceneObject& PageElementFactory::Header(SceneObject& parent, const Texts& title,
                                        bool isWithBackButton) {
    ui::Image& bar = Panel("Header", parent, widgets::PageStyle::Panel);
    // Dropping the panel picture leaves a plain rectangle, so the bar has no rounded corners where
    // it meets the edges of its parent.
    bar.SetSprite(nullptr);
    TopBand(bar.Object(), 0, widgets::PageStyle::HeaderHeight, 0);
    float left = widgets::PageStyle::Margin;
    if (isWithBackButton) {
        ui::Button& back = IconButton("BackButton", bar.Object(), "icon_back");
        float size = widgets::PageStyle::ControlHeight;
        // Centres the button vertically: with a header of 160 and a control of 96, it starts (160
        // - 96) / 2 = 32 below the top.
        FromTopLeft(back.Object(), {widgets::PageStyle::Margin / 2,
                                    (widgets::PageStyle::HeaderHeight - size) / 2, size, size});
        // The title begins after the button and a gap. With a margin of 40, a size of 96 and a
        // spacing of 24 that is 20 + 96 + 24 = 140; without a button it begins at the margin.
        left = widgets::PageStyle::Margin / 2 + size + widgets::PageStyle::Spacing;
    }
    ui::Text& text = LocalizedLabel("Title", bar.Object(), title, widgets::PageStyle::TitleSize);
    // A long title at a large text size gets smaller instead of running out of the bar.
    text.SetIsAutoSize(true);
    // The upper bound equals the label's own size, so a short title is not enlarged to fill the
    // bar.
    text.SetAutoSizeRange(widgets::PageStyle::SmallSize, widgets::PageStyle::TitleSize);
    engine::scene::RectTransform& transform = text.Transform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetOffsetMin({left, 0});
    transform.SetOffsetMax({-widgets::PageStyle::Margin, 0});
    return bar.Object();
}

ui::Dropdown& PageElementFactory::Dropdown(const std::string& name, SceneObject& parent,
                                           const Texts& placeholder) {
    ui::Image& background = Panel(name, parent, widgets::PageStyle::PanelLight);
    ui::Dropdown& dropdown = background.Object().AddComponent<ui::Dropdown>();
    dropdown.SetTargetGraphic(&background);
    dropdown.SetColors(widgets::PageStyle::PanelTints);
    // Clear of the arrow at the right end.
    constexpr float kArrowRoom = 24 + 56 + 8;
    ui::Text& caption = Label("Label", background.Object(), "", widgets::PageStyle::BodySize);
    Stretch(caption.Object(), 32);
    // Must follow Stretch, which would reset it. The right side gives way by 88 instead of 32: the
    // arrow's 24 from the edge, its width of 56 and a gap of 8. Change these together with the
    // arrow's box below. The offset sets both axes, so the top inset of 32 is repeated.
    caption.Transform().SetOffsetMax({-kArrowRoom, -32});
    // One line: a choice too long for the box (a larger text size, a narrow dropdown) gets
    // smaller instead of breaking onto a second line that the box has no room for.
    caption.SetIsWrapping(false);
    caption.SetIsAutoSize(true);
    caption.SetAutoSizeRange(widgets::PageStyle::SmallSize, widgets::PageStyle::BodySize);
    dropdown.SetCaptionText(&caption);
    // Lies in the same rectangle as the caption, so the text does not jump when a choice replaces
    // it. It is localized, while the caption starts as a plain empty label.
    ui::Text& shownForNone = LocalizedLabel("Placeholder", background.Object(), placeholder,
                                            widgets::PageStyle::BodySize);
    shownForNone.SetColor(widgets::PageStyle::MutedText);
    Stretch(shownForNone.Object(), 32);
    shownForNone.Transform().SetOffsetMax({-kArrowRoom, -32});
    dropdown.SetPlaceholder(&shownForNone);
    SceneObject& arrow = SceneObject::Create("Arrow", &background.Object());
    ui::Image& arrowImage = arrow.AddComponent<ui::Image>();
    arrowImage.SetSprite(widgets::UiSprites::Get("icon_chevron_down"));
    arrowImage.SetColor(widgets::PageStyle::MutedText);
    arrowImage.SetIsPreserveAspect(true);
    arrowImage.SetIsRaycastTarget(false);
    engine::scene::RectTransform& arrowBox = arrow.Transform();
    // Anchor and pivot are both at the middle of the right edge, so the arrow stays 24 from that
    // edge whatever the dropdown's width.
    arrowBox.SetAnchors({1, 0.5f}, {1, 0.5f});
    arrowBox.SetPivot({1, 0.5f});
    arrowBox.SetAnchoredPosition({-24, 0});
    arrowBox.SetSizeDelta({56, 56});
    // A reference into the dropdown: the assignments below change its list style directly, and
    // nothing has to be set back.
    ui::DropdownListStyle& style = dropdown.ListStyle();
    style.panelSprite = widgets::UiSprites::Get("panel");
    style.itemHeight = widgets::PageStyle::ControlHeight;
    style.fontSize = widgets::PageStyle::BodySize;
    // Opaque rows, so that hovering and holding one lightens it.
    style.textColor = widgets::PageStyle::Text;
    style.panelColor = widgets::PageStyle::PanelLight;
    style.itemColor = widgets::PageStyle::PanelLight;
    style.selectedItemColor = widgets::PageStyle::Accent;
    style.itemColors = widgets::PageStyle::PanelTints;
    return dropdown;
}

ui::Slider& PageElementFactory::ProgressBar(const std::string& name, SceneObject& parent) {
    ui::Image& track = Panel(name, parent, widgets::PageStyle::PanelLight);
    ui::Slider& slider = track.Object().AddComponent<ui::Slider>();
    // Progress is shown, not chosen.
    slider.SetIsInteractable(false);
    SceneObject& fillArea = SceneObject::Create("Fill Area", &track.Object());
    Stretch(fillArea);
    ui::Image& fill = Panel("Fill", fillArea, widgets::PageStyle::Accent);
    fill.SetIsRaycastTarget(false);
    // Stretched without an inset, so a full bar can cover the whole track.
    Stretch(fill.Object());
    slider.SetFillRect(&fill.Object());
    // The range comes first, so the starting value is set against 0..1. It is set without
    // notifying because it is not a change in progress.
    slider.SetRange(0, 1);
    slider.SetValueWithoutNotify(0);
    return slider;
}

ui::ScrollRect& PageElementFactory::VerticalScrollView(const std::string& name,
                                                       SceneObject& parent) {
    ui::Image& frame = Panel(name, parent, widgets::PageStyle::Panel);
    SceneObject& view = frame.Object();
    view.AddComponent<ui::RectMask>();
    ui::ScrollRect& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetIsHorizontal(false);
    scroll.SetIsVertical(true);

    SceneObject& content = SceneObject::Create("Content", &view);
    engine::scene::RectTransform& transform = content.Transform();
    // Anchored along the view's top edge with the pivot there too, so content that gets taller
    // extends downward and its first row stays put.
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    // Frees a strip on the right for the scrollbar. With a spacing of 24 in a view 400 wide, the
    // content is 376 wide and moves left by 12, so it spans 0 to 376; the bar needs 8 + 16 = 24.
    transform.SetSizeDelta({-widgets::PageStyle::Spacing, 0});
    transform.SetAnchoredPosition({-widgets::PageStyle::Spacing / 2, 0});
    auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
    group.SetPadding({40, 40, 40, 40});
    group.SetSpacing(widgets::PageStyle::Spacing);
    group.SetIsChildControlWidth(true);
    group.SetIsChildControlHeight(true);
    group.SetIsChildForceExpandWidth(true);
    // Rows keep their preferred height instead of sharing out spare space. The fitter below then
    // makes the content as tall as the rows, padding and spacing need, which gives the scroll view
    // its range.
    group.SetIsChildForceExpandHeight(false);
    content.AddComponent<ui::ContentSizeFitter>().SetVerticalFit(ui::FitMode::PreferredSize);
    scroll.SetContent(&content);
    AddVerticalScrollbar(scroll, 8);
    return scroll;
}

void PageElementFactory::AddVerticalScrollbar(ui::ScrollRect& scroll, float inset) {
    // The bar is a child of the view, not of the content, so it stays still while the content
    // moves and a layout group on the content does not place it.
    SceneObject& view = scroll.Object();
    ui::Image& track = Panel("Scrollbar", view, widgets::PageStyle::PanelLight);
    track.SetSprite(widgets::UiSprites::Get("rounded_small"));
    engine::scene::RectTransform& bar = track.Transform();
    bar.SetAnchors({1, 0}, {1, 1});
    bar.SetPivot({1, 0.5f});
    bar.SetAnchoredPosition({-inset, 0});
    // The bar is 16 wide and, with anchors spanning the height, 32 shorter than the view: 16 free
    // at each end.
    bar.SetSizeDelta({16, -32});
    ui::Scrollbar& scrollbar = track.Object().AddComponent<ui::Scrollbar>();
    scrollbar.SetDirection(ui::ScrollbarDirection::BottomToTop);
    SceneObject& area = SceneObject::Create("Sliding Area", &track.Object());
    Stretch(area);
    ui::Image& handle = Panel("Handle", area, widgets::PageStyle::MutedText);
    handle.SetSprite(widgets::UiSprites::Get("rounded_small"));
    Stretch(handle.Object());
    scrollbar.SetHandleRect(&handle.Object());
    scrollbar.SetTargetGraphic(&handle);
    scroll.SetVerticalScrollbar(&scrollbar);
}

SceneObject& PageElementFactory::ScrollingBody(SceneObject& root, float top, float minimumHeight) {
    SceneObject& view = SceneObject::Create("PageScrollRect", &root);
    StretchBetween(view, top, 0, 0);
    // Clear, but a target: a drag that starts between the controls still scrolls the body.
    view.AddComponent<ui::Image>().SetColor(engine::math::Color::Clear());
    view.AddComponent<ui::RectMask>();
    ui::ScrollRect& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetIsHorizontal(false);
    scroll.SetIsVertical(true);
    scroll.SetMovementType(ui::MovementType::Clamped);

    // The body's elements are placed by their own anchors, not stacked.
    SceneObject& content = SceneObject::Create("PageBody", &view);
    engine::scene::RectTransform& transform = content.Transform();
    // Starts out as large as the view; the fitter added below applies the minimum height and the
    // maximum width. The pivot at the top makes extra height run downward, out of the view's lower
    // edge.
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetSizeDelta({0, 0});
    transform.SetAnchoredPosition({0, 0});
    // No wider than the upright page it was drawn up as: in landscape the page keeps its
    // column in the middle.
    content.AddComponent<widgets::PageBodyFitter>(minimumHeight,
                                                  widgets::PageStyle::ReferenceWidth);
    scroll.SetContent(&content);
    // Over the body's right margin, clear of the full-width controls.
    AddVerticalScrollbar(scroll, widgets::PageStyle::Margin / 4);
    // Returns the content, not the view: elements added to the view itself would not scroll.
    return content;
}

SceneObject& PageElementFactory::Spinner(const std::string& name, SceneObject& parent, float size) {
    SceneObject& spinner = SceneObject::Create(name, &parent);
    ui::Image& ring = spinner.AddComponent<ui::Image>();
    ring.SetSprite(widgets::UiSprites::Get("ring"));
    ring.SetColor(widgets::PageStyle::AccentText);
    ring.SetType(ui::ImageType::Filled);
    ring.SetFillMethod(engine::render::FillMethod::Radial360);
    ring.SetIsRaycastTarget(false);
    // Only the size is set here, so the position is the caller's. The size holds as long as the
    // anchors meet in one point; with stretched anchors it would be added to the parent's size.
    spinner.Transform().SetSizeDelta({size, size});
    spinner.AddComponent<widgets::StaticRoundingLoadingElement>(&ring);
    return spinner;
}

}  // namespace app
