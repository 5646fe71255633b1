/*
 * Builds the scene objects of one list card and ends by adding the AddonsListCard component that
 * drives them. Build makes the root with its background and button, takes the clipped picture with
 * its spinner and retry button from Preview, then adds the name and the overlays on the preview.
 * Positions are in the card's own 984-unit width, so a card shown smaller is scaled as a whole.
 * The name and kind texts start empty and the kind and notice panels start hidden, to be set once
 * an item is shown.
 */
#include "pages/addons_list/addons_list_card_template.h"

#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "pages/addons_list/addons_list_card.h"
#include "pages/downloads/item_marks.h"
#include "widgets/image_controller_with_loading_element.h"
#include "widgets/page_style.h"
#include "widgets/static_rounding_loading_element.h"
#include "widgets/ui_sprites.h"

namespace pages::addons_list {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kSpinnerSize = 140;
constexpr float kRetrySize = 140;
// The download badge is placed by subtracting this and kHeartSize from the card's width, so a
// larger value of either moves its left edge towards the kind label, which ends at 24 + 220 = 244.
constexpr float kBadgeWidth = 260;
constexpr float kHeartSize = 112;

// The frame fixes the visible area and clips it, while the picture inside may take another size.
// The spinner and the retry button are children of the frame rather than of the picture, so
// resizing the picture leaves them alone.
widgets::ImageControllerWithLoadingElement& Preview(SceneObject& card) {
    SceneObject& frame = SceneObject::Create("PreviewFrame", &card);
    PageElementFactory::FromTopLeft(
        frame, {0, 0, AddonsListCardTemplate::Width, AddonsListCardTemplate::PreviewHeight});
    frame.AddComponent<ui::Image>().SetColor(PageStyle::Panel);
    frame.AddComponent<ui::RectMask>();

    SceneObject& picture = SceneObject::Create("PreviewImage", &frame);
    // Anchored to the frame's centre with a size of its own, so the picture does not stretch with
    // the frame; whatever reaches past the frame is cut off by the RectMask.
    picture.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    picture.Transform().SetSizeDelta(
        {AddonsListCardTemplate::Width, AddonsListCardTemplate::PreviewHeight});
    // The picture takes no pointer hits, as the whole card is the tap target.
    picture.AddComponent<ui::Image>().SetIsRaycastTarget(false);
    auto& image = picture.AddComponent<widgets::ImageControllerWithLoadingElement>();
    image.isMaxValues = true;
    image.neededWidth = AddonsListCardTemplate::Width;
    image.neededHeight = AddonsListCardTemplate::PreviewHeight;
    image.loadingImageColor = PageStyle::Panel;

    SceneObject& spinner =
        PageElementFactory::Spinner("PreviewLoadingElement", frame, kSpinnerSize);
    spinner.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    image.loadingElement = spinner.GetComponent<widgets::StaticRoundingLoadingElement>();
    image.AddRetryButton(frame, kRetrySize);
    // Comes after the spinner and the retry button are set, so the loading state finds both in
    // place.
    image.SetLoadingState();
    return image;
}

}  // namespace

// The returned root must carry the AddonsListCard component, because AddonsListCardCreator::Create
// throws std::logic_error without it.
SceneObject& AddonsListCardTemplate::Build(SceneObject* parent) {
    SceneObject& card = SceneObject::Create("AddonsListCard", parent);
    card.Transform().SetSizeDelta({Width, Height});
    ui::Image& background = card.AddComponent<ui::Image>();
    background.SetSprite(widgets::UiSprites::Get("panel"));
    background.SetType(ui::ImageType::Sliced);
    background.SetColor(PageStyle::PanelLight);
    ui::Button& button = card.AddComponent<ui::Button>();
    // The press tints are applied to the background, not to the preview or the texts.
    button.SetTargetGraphic(&background);
    button.SetColors(PageStyle::PanelTints);

    widgets::ImageControllerWithLoadingElement& preview = Preview(card);

    ui::Text& name = PageElementFactory::Label("AddonName", card, "", PageStyle::HeadingSize);
    PageElementFactory::FromTopLeft(name.Object(), {PageStyle::Margin, PreviewHeight,
                                                    Width - 2 * PageStyle::Margin, NameHeight});
    // Long names get a smaller font rather than a taller label: every card keeps its height.
    name.SetIsAutoSize(true);
    // The upper end is the size the label was made with, so short names keep the heading size.
    name.SetAutoSizeRange(PageStyle::SmallSize, PageStyle::HeadingSize);
    auto& nameText = name.Object().AddComponent<localization::TextLocalization>();

    // The kind, over the preview's top-left corner.
    ui::Image& badge = PageElementFactory::Panel("AddonKind", card, PageStyle::Accent);
    // The text is a child of this panel, so hiding the panel hides both.
    PageElementFactory::FromTopLeft(badge.Object(), {24, 24, 220, 72});
    badge.SetIsRaycastTarget(false);
    ui::Text& kind = PageElementFactory::Label("AddonKindText", badge.Object(), "",
                                               PageStyle::SmallSize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::Stretch(kind.Object(), 8);
    kind.SetIsRaycastTarget(false);
    auto& kindText = kind.Object().AddComponent<localization::TextLocalization>();
    badge.Object().SetActive(false);

    // The heart over the preview's top-right corner, the download badge beside it.
    downloads::FavouriteToggle& favourite = downloads::FavouriteToggle::Build(
        card, {Width - 24 - kHeartSize, 24, kHeartSize, kHeartSize});
    // With a 112-unit heart at x = 984 - 24 - 112 = 848, the badge starts at 848 - 16 - 260 = 572.
    // Its y is 24 + (112 - 72) / 2 = 44, which centres it on the heart's height.
    downloads::DownloadBadge& downloadBadge = downloads::DownloadBadge::Build(
        card,
        {Width - 24 - kHeartSize - 16 - kBadgeWidth, 24 + (kHeartSize - 72) / 2, kBadgeWidth, 72});
    ui::Image& gone = PageElementFactory::Panel("GoneNotice", card, PageStyle::Panel);
    // A full-width band centred on the preview: 553.5 / 2 - 60 = 216.75 down to 336.75.
    PageElementFactory::FromTopLeft(gone.Object(), {0, PreviewHeight / 2 - 60, Width, 120});
    gone.SetIsRaycastTarget(false);
    ui::Text& goneText = PageElementFactory::LocalizedLabel(
        "GoneNoticeText", gone.Object(),
        app::PageTexts::Packaged("downloads").Texts("NoLongerInCatalogue"), PageStyle::BodySize,
        ui::TextAnchor::MiddleCenter);
    PageElementFactory::Stretch(goneText.Object(), 8);
    goneText.SetColor(PageStyle::MutedText);
    goneText.SetIsRaycastTarget(false);
    gone.Object().SetActive(false);

    AddonsListCard::Elements elements;
    // This is the download badge; the local named badge is the kind's panel, of which only the
    // inner text goes into the elements.
    elements.badge = &downloadBadge;
    elements.favourite = &favourite;
    elements.goneNotice = &gone.Object();
    elements.kindText = &kindText;
    elements.addonNameText = &nameText;
    elements.previewImage = &preview;
    elements.onCardButton = &button;
    // The component takes its elements in the constructor, so they have to be complete by now.
    card.AddComponent<AddonsListCard>(elements);
    return card;
}

}  // namespace pages::addons_list
