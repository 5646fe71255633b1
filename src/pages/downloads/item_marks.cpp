/*
 * Builds the marks laid over an item, a pair of state badges and a favourite heart, and keeps them
 * in step with the shared ItemRecords. In both classes the static Build creates the objects and
 * attaches the component, and Follow then copies the item's keys, subscribes to OnChanged and
 * draws once. Later redraws come through that subscription, which ends when another item is
 * followed or the component is destroyed. A tap on the heart writes to the records and leaves the
 * drawing to Refresh.
 */
#include "pages/downloads/item_marks.h"

#include <string>

#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/image.h"
#include "localization/text_localization.h"
#include "widgets/page_style.h"

namespace pages::downloads {

namespace {

using app::PageElementFactory;
using catalogue::DownloadState;
using catalogue::ItemRecords;
using catalogue::ItemSnapshot;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Green marks a downloaded item and amber an update, both fully opaque.
constexpr engine::math::Color kDownloadedColor{0.16f, 0.5f, 0.31f, 1};
constexpr engine::math::Color kUpdateColor{0.72f, 0.45f, 0.1f, 1};

// The label is a child named after the panel, as in "DownloadedBadgeText", stretched over it with
// an inset of 8. Panel and label both refuse raycasts, so a tap on a badge reaches whatever lies
// under it.
SceneObject& BadgePanel(const char* name, const char* textKey, engine::math::Color color,
                        SceneObject& parent, const engine::math::Rect& box,
                        DownloadBadge::Anchor anchor) {
    ui::Image& panel = PageElementFactory::Panel(name, parent, color);
    DownloadBadge::Place(panel.Object(), box, anchor);
    panel.SetIsRaycastTarget(false);
    ui::Text& text =
        PageElementFactory::LocalizedLabel(std::string(name) + "Text", panel.Object(),
                                           app::PageTexts::Packaged("downloads").Texts(textKey),
                                           PageStyle::SmallSize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::Stretch(text.Object(), 8);
    text.SetIsRaycastTarget(false);
    text.SetColor(PageStyle::Text);
    // Hidden from the start, so nothing shows until Show is given a state.
    panel.Object().SetActive(false);
    return panel.Object();
}

}  // namespace

// ---- badge ----

void DownloadBadge::Place(SceneObject& object, const engine::math::Rect& box, Anchor anchor) {
    if (anchor == Anchor::TopLeft) {
        PageElementFactory::FromTopLeft(object, box);
        return;
    }
    // Anchors and pivot all sit in the top-right corner, so the offsets count inwards and are
    // negated. A box with x 16 and y 12 ends 16 units left of the parent's right edge and 12 below
    // its top, whatever the parent's width.
    engine::scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({1, 1}, {1, 1});
    transform.SetPivot({1, 1});
    transform.SetAnchoredPosition({-box.x, -box.y});
    transform.SetSizeDelta({box.width, box.height});
}

DownloadBadge& DownloadBadge::Build(SceneObject& parent, const engine::math::Rect& box,
                                    Anchor anchor) {
    SceneObject& downloaded =
        BadgePanel("DownloadedBadge", "DownloadedBadge", kDownloadedColor, parent, box, anchor);
    SceneObject& update =
        BadgePanel("UpdateBadge", "UpdateBadge", kUpdateColor, parent, box, anchor);
    return parent.AddComponent<DownloadBadge>(&downloaded, &update);
}

DownloadBadge::DownloadBadge(SceneObject* downloaded, SceneObject* update)
    : _downloaded(downloaded), _update(update) {}

void DownloadBadge::Follow(const catalogue::AddonPageDataKeys* keys) {
    // The old subscription goes first, so a badge that is given null stops listening as well as
    // hiding.
    _following.Reset();
    if (keys == nullptr) {
        _keys.reset();
        Show(DownloadState::None);
        return;
    }
    // Stored before Refresh runs, because Refresh reads the state through this copy and not
    // through the caller's pointer.
    _keys = *keys;
    // The callback holds a bare this, so the subscription must not outlive the component;
    // OnDestroy sees to that.
    _following = ItemRecords::Instance().OnChanged.SubscribeScoped([this] { Refresh(); });
    Refresh();
}

void DownloadBadge::Refresh() {
    Show(_keys ? ItemRecords::Instance().StateOf(*_keys) : DownloadState::None);
}

void DownloadBadge::Show(DownloadState state) {
    _state = state;
    // Each panel is compared with its own state, so at most one is active, and None or any other
    // state hides both. A panel whose reference gives null is skipped.
    if (SceneObject* downloaded = _downloaded.Get()) {
        downloaded->SetActive(state == DownloadState::Downloaded);
    }
    if (SceneObject* update = _update.Get()) {
        update->SetActive(state == DownloadState::Update);
    }
}

void DownloadBadge::OnDestroy() {
    _following.Reset();
}

// ---- heart ----

FavouriteToggle& FavouriteToggle::Build(SceneObject& parent, const engine::math::Rect& box,
                                        DownloadBadge::Anchor anchor) {
    ui::Image& background = PageElementFactory::Panel("FavouriteToggle", parent, PageStyle::Panel);
    DownloadBadge::Place(background.Object(), box, anchor);
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetColors(PageStyle::PanelTints);
    ui::Text& heart = PageElementFactory::Label("Heart", background.Object(), "\u2661",
                                                PageStyle::TitleSize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::Stretch(heart.Object(), 4);
    // The background is the button's target, so the glyph on top must let taps through.
    heart.SetIsRaycastTarget(false);
    // An icon in a button of a fixed size: it does not grow with the text size.
    heart.SetIsFollowingTextScale(false);
    button.AddContentGraphic(&heart);
    return background.Object().AddComponent<FavouriteToggle>(&button, &heart);
}

FavouriteToggle::FavouriteToggle(ui::Button* button, ui::Text* heart)
    : _button(button), _heart(heart) {}

void FavouriteToggle::Awake() {
    if (_button) {
        _button->AddListener([this] { Toggle(); });
    }
}

void FavouriteToggle::Follow(const catalogue::AddonPageDataKeys* keys) {
    _following.Reset();
    // Favourites are looked up by this key, so an item with an empty one is treated like no item
    // and the whole heart is hidden.
    if (keys == nullptr || ItemSnapshot::KeyOf(*keys).empty()) {
        _keys.reset();
        Object().SetActive(false);
        return;
    }
    _keys = *keys;
    // Undoes the hiding of an earlier call, so one heart can go from no item to an item and back.
    Object().SetActive(true);
    _following = ItemRecords::Instance().OnChanged.SubscribeScoped([this] { Refresh(); });
    Refresh();
}

bool FavouriteToggle::IsOn() const {
    return _keys && ItemRecords::Instance().IsFavourite(ItemSnapshot::KeyOf(*_keys));
}

void FavouriteToggle::Toggle() {
    if (!_keys) {
        return;
    }
    // The new value is the opposite of what the records say now, not of the glyph on screen.
    ItemRecords::Instance().SetFavourite(ItemSnapshot::Of(*_keys), !IsOn());
}

void FavouriteToggle::Refresh() {
    if (ui::Text* heart = _heart.Get()) {
        const bool isOn = IsOn();
        // The filled heart U+2665 stands for a favourite, the outlined U+2661 for the rest.
        heart->SetText(isOn ? "\u2665" : "\u2661");
        heart->SetColor(isOn ? PageStyle::Danger : PageStyle::Text);
    }
}

void FavouriteToggle::OnDestroy() {
    _following.Reset();
}

}  // namespace pages::downloads
