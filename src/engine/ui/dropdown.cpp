/*
 * Holds a list of options with one chosen index, mirrors the choice in a caption, and opens a
 * pop-up list to change it. Changes to options, value or caption targets end in RefreshShownValue,
 * which keeps the caption in step. A click goes through Show to BuildList, which creates the list
 * and a blocker under the root canvas from the options as they are then. Choosing a row, pressing
 * the blocker, or disabling or destroying the dropdown all end in DestroyList, which also gives
 * back the back-key registration made by Show.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui {

using math::Vector2;
using scene::SceneObject;

namespace {

void Stretch(SceneObject& object, float inset = 0) {
    scene::RectTransform& rect = object.Transform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    // With the anchors at the parent's corners the size delta is relative to the parent: an inset
    // of 8 gives -16 per axis, a margin of 8 on each side.
    rect.SetSizeDelta({-2 * inset, -2 * inset});
}

Image& AddPanel(SceneObject& object, const render::SpritePtr& sprite, math::Color color) {
    Image& image = object.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    if (sprite != nullptr && !sprite->Border().IsZero()) {
        image.SetType(ImageType::Sliced);
    }
    return image;
}

}  // namespace

// ---- options and value ----

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    // Without a placeholder ClearOptions leaves the value at 0, so the first option added
    // afterwards shows in the caption at once, with no notification.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    std::vector<OptionData> options;
    for (const std::string& text : texts) {
        options.push_back({text, nullptr});
    }
    AddOptions(options);
}

void Dropdown::AddOptions(const std::vector<render::SpritePtr>& images) {
    std::vector<OptionData> options;
    for (const render::SpritePtr& image : images) {
        options.push_back({"", image});
    }
    AddOptions(options);
}

void Dropdown::ClearOptions() {
    _options.clear();
    // -1 stands for no choice and is used only when a placeholder can show it.
    _value = _placeholder ? -1 : 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool isNotifying) {
    // With no options and no placeholder the range below would run from 0 to -1, which std::clamp
    // does not accept.
    if (value == _value || _options.empty()) {
        return;
    }
    const int lowest = _placeholder ? -1 : 0;
    // With three options, 7 becomes 2, and -1 stays -1 with a placeholder but becomes 0 without
    // one.
    _value = std::clamp(value, lowest, static_cast<int>(_options.size()) - 1);
    // The caption is updated before listeners run, so they find the new choice already shown.
    RefreshShownValue();
    if (isNotifying) {
        _onValueChanged.Raise(_value);
    }
}

void Dropdown::SetCaptionText(Text* caption) {
    _captionText = caption;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* caption) {
    _captionImage = caption;
    RefreshShownValue();
}

void Dropdown::SetPlaceholder(Graphic* placeholder) {
    // The current value is left alone; a placeholder only makes -1 possible in later calls to Set
    // and ClearOptions.
    _placeholder = placeholder;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // An index of 0 over an empty list also counts as not chosen, so the caption falls back to a
    // default option instead of reading past the end.
    const bool isChosen = _value >= 0 && _value < static_cast<int>(_options.size());
    const OptionData shown = isChosen ? _options[_value] : OptionData();
    if (Text* caption = _captionText.Get()) {
        caption->SetText(shown.text);
    }
    if (Image* caption = _captionImage.Get()) {
        caption->SetSprite(shown.image);
        caption->SetEnabled(shown.image != nullptr);
    }
    if (Graphic* placeholder = _placeholder.Get()) {
        placeholder->SetEnabled(_options.empty() || _value == -1);
    }
}

// ---- the option list ----

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) {
        return;
    }
    Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractableInHierarchy()) {
        return;
    }
    Canvas* canvas = Canvas::Of(Object());
    if (canvas == nullptr) {
        return;
    }
    // The list hangs from the root canvas, not from this object, so PlaceList has to convert the
    // dropdown's position into the root's space.
    BuildList(canvas->RootCanvas().Object());
    EventSystem::Instance().AddBackKeyHandler(this);
}

void Dropdown::Hide() {
    DestroyList();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and its blocker are not children of this object, so they would stay on screen if
    // they were not removed here.
    DestroyList();
}

void Dropdown::OnDestroy() {
    DestroyList();
}

void Dropdown::DestroyList() {
    // Asked before the list is destroyed and the references are reset, since a live list is the
    // sign that Show registered the handler. With nothing open, the whole method does nothing.
    if (_list.IsAlive()) {
        EventSystem::Instance().RemoveBackKeyHandler(this);
    }
    if (SceneObject* list = _list.Get()) {
        list->Destroy();
    }
    if (SceneObject* blocker = _blocker.Get()) {
        blocker->Destroy();
    }
    _list.Reset();
    _blocker.Reset();
}

// The list gets a canvas of its own at a very high order, so it opens over every page; the
// blocker just below it takes every press elsewhere and closes the list.
void Dropdown::BuildList(SceneObject& rootCanvas) {
    SceneObject& blocker = SceneObject::Create("Dropdown Blocker", &rootCanvas);
    Stretch(blocker);
    Canvas& blockerCanvas = blocker.AddComponent<Canvas>();
    blockerCanvas.SetIsOverrideSorting(true);
    blockerCanvas.SetSortingOrder(_style.sortingOrder - 1);
    // Invisible, but it gives presses a graphic to hit, and the button below turns the click into
    // Hide.
    blocker.AddComponent<Image>().SetColor(math::Color::Clear());
    blocker.AddComponent<Button>().AddListener([this] { Hide(); });
    _blocker = blocker.Weak();

    SceneObject& list = SceneObject::Create("Dropdown List", &rootCanvas);
    Canvas& listCanvas = list.AddComponent<Canvas>();
    listCanvas.SetIsOverrideSorting(true);
    listCanvas.SetSortingOrder(_style.sortingOrder);
    AddPanel(list, _style.panelSprite, _style.panelColor);
    _list = list.Weak();

    SceneObject& viewport = SceneObject::Create("Viewport", &list);
    Stretch(viewport, _style.padding);
    viewport.AddComponent<RectMask>();
    viewport.AddComponent<Image>().SetColor(math::Color::Clear());

    SceneObject& content = SceneObject::Create("Content", &viewport);
    scene::RectTransform& contentRect = content.Transform();
    // Anchored and pivoted at the top edge, so the first row starts at the viewport's top and the
    // content extends downwards.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetAnchoredPosition({0, 0});
    // Covers all options, not just the visible ones: ten rows of 40 make 400, which the scroll
    // rect moves behind the masked viewport.
    const float contentHeight = _style.itemHeight * static_cast<float>(_options.size());
    contentRect.SetSizeDelta({0, contentHeight});
    for (int i = 0; i < static_cast<int>(_options.size()); ++i) {
        BuildItem(content, i);
    }

    ScrollRect& scroll = list.AddComponent<ScrollRect>();
    scroll.SetIsHorizontal(false);
    scroll.SetMovementType(MovementType::Clamped);
    scroll.SetViewport(&viewport);
    scroll.SetContent(&content);

    // At least one row is allowed for, even with no options. Ten options with a maximum of 6, a
    // row height of 40 and a padding of 8 give a list 6 * 40 + 16 = 256 high.
    const int visible =
        std::clamp(static_cast<int>(_options.size()), 1, std::max(1, _style.maxVisibleItems));
    PlaceList(list, _style.itemHeight * static_cast<float>(visible) + 2 * _style.padding);
}

SceneObject& Dropdown::BuildItem(SceneObject& content, int index) {
    const OptionData& option = _options[index];
    SceneObject& item = SceneObject::Create("Item " + std::to_string(index), &content);
    item.Transform().SetAnchors({0, 1}, {1, 1});
    item.Transform().SetSizeDelta({0, _style.itemHeight});
    // Rows are stacked by index: with a height of 40, row 2 starts 80 below the content's top.
    item.Transform().SetInsetAndSizeFromParentEdge(scene::RectTransform::Edge::Top,
                                                   _style.itemHeight * static_cast<float>(index),
                                                   _style.itemHeight);
    AddPanel(item, _style.itemSprite,
             index == _value ? _style.selectedItemColor : _style.itemColor);
    Button& row = item.AddComponent<Button>();
    row.SetColors(_style.itemColors);
    // The index is captured by value, so the row keeps the position it had when the list was
    // built.
    row.AddListener([this, index] { OnItemChosen(index); });

    float textInset = _style.padding * 2;
    if (option.image != nullptr) {
        SceneObject& icon = SceneObject::Create("Icon", &item);
        scene::RectTransform& rect = icon.Transform();
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetPivot({0, 0.5f});
        rect.SetAnchoredPosition({textInset, 0});
        rect.SetSizeDelta({_style.iconSize, _style.iconSize});
        Image& image = icon.AddComponent<Image>();
        image.SetSprite(option.image);
        image.SetIsPreserveAspect(true);
        // Icon and label let presses through to the row, whose button handles the choice.
        image.SetIsRaycastTarget(false);
        // With a padding of 8 and an icon of 24, the icon starts at 16 and the label at 16 + 24 +
        // 16 = 56; without an icon the label starts at 16.
        textInset += _style.iconSize + _style.padding * 2;
    }
    if (!option.text.empty()) {
        SceneObject& label = SceneObject::Create("Label", &item);
        scene::RectTransform& rect = label.Transform();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetOffsetMin({textInset, 0});
        rect.SetOffsetMax({-_style.padding * 2, 0});
        Text& text = label.AddComponent<Text>();
        text.SetText(option.text);
        text.SetFontSize(_style.fontSize);
        text.SetColor(_style.textColor);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetIsWrapping(false);
        text.SetIsRaycastTarget(false);
    }
    return item;
}

// Below the dropdown when there is room, else above it; as wide as the dropdown.
void Dropdown::PlaceList(SceneObject& list, float height) {
    const scene::RectTransform& root = list.Parent()->Transform();
    // Corners 0 and 2 are the bottom-left and top-right; both are taken into the root's local
    // units, in which the list is sized.
    const auto corners = Transform().WorldCorners();
    const Vector2 bottomLeft = root.InverseTransformPoint(corners[0]);
    const Vector2 topRight = root.InverseTransformPoint(corners[2]);
    const math::Rect rootRect = root.Rect();
    scene::RectTransform& rect = list.Transform();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({topRight.x - bottomLeft.x, height});
    // For a dropdown from y 100 to 140 over a root bottom of 0, a list 256 high would reach -156,
    // so it goes above: its pivot moves to its bottom edge and sits at 140.
    const bool isRoomBelow = bottomLeft.y - height >= rootRect.YMin();
    rect.SetPivot({0, isRoomBelow ? 1.0f : 0.0f});
    const float y = isRoomBelow ? bottomLeft.y : topRight.y;
    // The anchors are at the root's bottom-left corner, while the points are measured from its
    // pivot; subtracting the rectangle's minimum converts between them.
    rect.SetAnchoredPosition(Vector2(bottomLeft.x, y) - rootRect.Min());
}

void Dropdown::OnItemChosen(int index) {
    // Choosing the row that is already current raises no event, because Set returns early, but the
    // list still closes.
    SetValue(index);
    Hide();
}

}  // namespace engine::ui
