/*
 * Assembles widgets as small trees of scene objects under a given parent. Panel and Label make the
 * basic pieces, and the larger widgets add a behaviour component to them and then hand it
 * references to its parts, such as a checkmark, a fill or a handle. Apart from Heading, the
 * widgets come back without a place of their own, so the caller positions them with FromTopLeft,
 * Stretch or a layout group.
 */
#include "tools/engine_gallery/widget_factory.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/vertical_layout_group.h"
#include "tools/engine_gallery/gallery_style.h"

namespace tools::engine_gallery {

using engine::math::Color;
using engine::math::Rect;
using engine::math::Vector2;
using engine::scene::SceneObject;
namespace ui = engine::ui;

// Anchors and pivot all sit at the parent's top-left corner, so the size delta is the plain size.
// The engine's y points up, hence the minus: a box at y 12 gets the anchored position -12, which
// is 12 units below the top.
void WidgetFactory::FromTopLeft(SceneObject& object, const Rect& box) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetAnchoredPosition({box.x, -box.y});
    transform.SetSizeDelta({box.width, box.height});
}

// With the anchors on opposite corners the size delta is added to the parent's size. An inset of 8
// gives -16, so a parent 400 wide holds a child 384 wide with 8 free on each side.
void WidgetFactory::Stretch(SceneObject& object, float inset) {
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetAnchoredPosition({0, 0});
    transform.SetSizeDelta({-2 * inset, -2 * inset});
}

// Can be called again on the same object to change its height, because an existing LayoutElement
// is reused. Minimum equals preferred so that a crowded layout group does not squeeze the row.
void WidgetFactory::SetLayoutHeight(SceneObject& object, float height) {
    auto* element = object.GetComponent<ui::LayoutElement>();
    if (element == nullptr) {
        element = &object.AddComponent<ui::LayoutElement>();
    }
    element->SetPreferredHeight(height);
    element->SetMinHeight(height);
}

SceneObject& WidgetFactory::Section(const std::string& name, SceneObject& parent, float height) {
    SceneObject& section = SceneObject::Create(name, &parent);
    SetLayoutHeight(section, height);
    return section;
}

ui::Image& WidgetFactory::Panel(const std::string& name, SceneObject& parent, Color color) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetSprite(Sprite("panel"));
    // Slicing keeps the sprite's corners unstretched, so one picture serves panels of different
    // sizes.
    image.SetType(ui::ImageType::Sliced);
    image.SetColor(color);
    return image;
}

ui::Text& WidgetFactory::Label(const std::string& name, SceneObject& parent,
                               const std::string& text, float size, ui::TextAnchor alignment) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(GalleryStyle::Text);
    label.SetAlignment(alignment);
    // Labels let the pointer through, so a tap on a caption reaches the button or row behind it. A
    // label whose links should be tapped has to turn this back on.
    label.SetIsRaycastTarget(false);
    return label;
}

ui::Text& WidgetFactory::Heading(SceneObject& section, const std::string& text) {
    // The object's name comes from the section, so a section named Panel gets PanelHeading. The
    // text is placed inside bold tags, so tags within it are read as markup too.
    ui::Text& heading = Label(section.Name() + "Heading", section, "<b>" + text + "</b>",
                              GalleryStyle::HeadingSize);
    heading.SetColor(GalleryStyle::MutedText);
    FromTopLeft(heading.Object(), {0, 0, 1000, 64});
    return heading;
}

ui::Button& WidgetFactory::Button(const std::string& name, SceneObject& parent,
                                  const std::string& caption) {
    ui::Image& background = Panel(name, parent, GalleryStyle::Accent);
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    ui::Text& text = Label("Caption", background.Object(), "<b>" + caption + "</b>",
                           GalleryStyle::BodySize, ui::TextAnchor::MiddleCenter);
    Stretch(text.Object(), 8);
    return button;
}

ui::Toggle& WidgetFactory::Toggle(const std::string& name, SceneObject& parent,
                                  const std::string& caption) {
    SceneObject& object = SceneObject::Create(name, &parent);
    // A clear hit area over the whole row, so the caption can be tapped too.
    object.AddComponent<ui::Image>().SetColor(Color::Clear());
    ui::Toggle& toggle = object.AddComponent<ui::Toggle>();
    ui::Image& box = Panel("Box", object, GalleryStyle::PanelLight);
    // The 86-unit box leaves 12 above and below in a row of 110, and the caption at x 110 starts
    // 24 units after it.
    FromTopLeft(box.Object(), {0, 12, 86, 86});
    ui::Image& check = Panel("Checkmark", box.Object(), GalleryStyle::Accent);
    // An inset of 16 makes the mark 86 - 32 = 54 units square, so the box shows as a frame around
    // it.
    Stretch(check.Object(), 16);
    check.SetIsRaycastTarget(false);
    toggle.SetTargetGraphic(&box);
    toggle.SetCheckmark(&check);
    ui::Text& label = Label("Label", object, caption, GalleryStyle::BodySize);
    FromTopLeft(label.Object(), {110, 0, 500, 110});
    return toggle;
}

ui::Slider& WidgetFactory::Slider(const std::string& name, SceneObject& parent) {
    ui::Image& track = Panel(name, parent, GalleryStyle::PanelLight);
    ui::Slider& slider = track.Object().AddComponent<ui::Slider>();
    // The fill and the handle each get a parent area stretched over the track, giving the slider a
    // full-length space to move them in.
    SceneObject& fillArea = SceneObject::Create("Fill Area", &track.Object());
    Stretch(fillArea);
    ui::Image& fill = Panel("Fill", fillArea, GalleryStyle::Accent);
    fill.SetIsRaycastTarget(false);
    Stretch(fill.Object());
    SceneObject& handleArea = SceneObject::Create("Handle Slide Area", &track.Object());
    Stretch(handleArea);
    SceneObject& handle = SceneObject::Create("Handle", &handleArea);
    ui::Image& knob = handle.AddComponent<ui::Image>();
    knob.SetSprite(Sprite("circle"));
    knob.SetColor(GalleryStyle::Text);
    // The height is an addition to the track's own: 44 + 28 = 72. A track of another height would
    // make the knob oval.
    handle.Transform().SetSizeDelta({72, 28});  // 72 × 72 on the 44-unit track
    slider.SetFillRect(&fill.Object());
    slider.SetHandleRect(&handle);
    slider.SetTargetGraphic(&knob);
    return slider;
}

ui::Dropdown& WidgetFactory::Dropdown(const std::string& name, SceneObject& parent,
                                      const std::vector<std::string>& options) {
    // The closed dropdown is this panel with a caption; the list style only describes the rows
    // shown when it opens.
    ui::Image& background = Panel(name, parent, GalleryStyle::PanelLight);
    ui::Dropdown& dropdown = background.Object().AddComponent<ui::Dropdown>();
    ui::Text& caption = Label("Label", background.Object(), "", GalleryStyle::BodySize);
    Stretch(caption.Object(), 24);
    dropdown.SetCaptionText(&caption);
    ui::DropdownListStyle& style = dropdown.ListStyle();
    style.panelSprite = Sprite("panel");
    style.itemHeight = GalleryStyle::ControlHeight;
    style.fontSize = GalleryStyle::BodySize;
    dropdown.AddOptions(options);
    // The caption starts out empty and is filled from the options, so this has to follow
    // AddOptions.
    dropdown.RefreshShownValue();
    return dropdown;
}

ui::ScrollRect& WidgetFactory::ScrollView(const std::string& name, SceneObject& parent,
                                          bool isHorizontal) {
    ui::Image& frame = Panel(name, parent, GalleryStyle::Panel);
    SceneObject& view = frame.Object();
    // Clips the content to the frame, since the content grows longer than its view.
    view.AddComponent<ui::RectMask>();
    ui::ScrollRect& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetIsHorizontal(isHorizontal);
    scroll.SetIsVertical(!isHorizontal);

    SceneObject& content = SceneObject::Create("Content", &view);
    engine::scene::RectTransform& transform = content.Transform();
    ui::ContentSizeFitter& fitter = content.AddComponent<ui::ContentSizeFitter>();
    ui::RectOffset padding{20, 20, 20, 20};
    if (isHorizontal) {
        // Pinned to the left edge and as tall as the view, with the pivot on the left so that the
        // content grows to the right. The layout group sizes the children, and the fitter then
        // sets the width from them: two children 200 wide give 20 + 200 + 20 + 200 + 20 = 460.
        transform.SetAnchors({0, 0}, {0, 1});
        transform.SetPivot({0, 0.5f});
        transform.SetSizeDelta({0, 0});
        auto& group = content.AddComponent<ui::HorizontalLayoutGroup>();
        group.SetPadding(padding);
        group.SetSpacing(20);
        group.SetIsChildControlWidth(true);
        group.SetIsChildControlHeight(true);
        group.SetIsChildForceExpandHeight(true);
        fitter.SetHorizontalFit(ui::FitMode::PreferredSize);
    } else {
        // The same scheme turned: pinned to the top, as wide as the view and growing downwards.
        // Three rows of 110 give 20 + 110 + 16 + 110 + 16 + 110 + 20 = 402 units of height.
        transform.SetAnchors({0, 1}, {1, 1});
        transform.SetPivot({0.5f, 1});
        transform.SetSizeDelta({0, 0});
        auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
        group.SetPadding(padding);
        group.SetSpacing(16);
        group.SetIsChildControlWidth(true);
        group.SetIsChildControlHeight(true);
        group.SetIsChildForceExpandWidth(true);
        fitter.SetVerticalFit(ui::FitMode::PreferredSize);
    }
    scroll.SetContent(&content);
    return scroll;
}

}  // namespace tools::engine_gallery
