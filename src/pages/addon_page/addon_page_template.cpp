/*
 * Builds the addon page's object tree in code and hands the parts that change at run time to
 * AddonPageElementsContainer. Build makes the root, the header with its marks, the scroll view
 * with gallery, spinner and retry button, and then the bottom row, collecting pointers on the way.
 * The container goes onto the root last because its constructor takes the finished set.
 * BuildScreenshot and BuildDescription are not run by Build: they are passed on as templates, so
 * no picture or label exists until one is made from them.
 */
#include "pages/addon_page/addon_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "localization/text_localization.h"
#include "pages/addon_page/addon_page_elements_container.h"
#include "pages/downloads/item_marks.h"
#include "widgets/fixed_scroll_rect.h"
#include "widgets/image_controller_with_loading_element.h"
#include "widgets/linked_scroll_rect.h"
#include "widgets/on_rect_transform_size_changed_notifier.h"
#include "widgets/page_style.h"
#include "widgets/static_rounding_loading_element.h"

namespace pages::addon_page {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kButtonRowHeight = 160;
// Used both to place the button row and to end the scroll view above it, so a change here moves
// the two together.
constexpr float kButtonRowBottom = PageStyle::Spacing;
constexpr float kVersionsButtonWidth = 420;
constexpr float kSpinnerSize = 160;
constexpr float kHeartSize = PageStyle::ControlHeight;
constexpr float kBadgeWidth = 260;

// The page's vertical scroll view; its content keeps each child's own size and stacks them.
ui::ScrollRect& DescriptionScrollView(SceneObject& root) {
    ui::ScrollRect& scroll = PageElementFactory::VerticalScrollView("DescriptionScrollRect", root);
    // The bottom inset adds up the gap under the button row, the row itself and a gap above it:
    // Spacing + 160 + Spacing, which for a Spacing of 24 would be 208. The scroll view therefore
    // stops short of the buttons instead of running behind them.
    PageElementFactory::StretchBetween(scroll.Object(), PageStyle::HeaderHeight,
                                       kButtonRowBottom + kButtonRowHeight + PageStyle::Spacing, 0);
    scroll.Object().GetComponent<ui::Image>()->SetColor(PageStyle::Background);
    auto* group = scroll.Content()->Object().GetComponent<ui::VerticalLayoutGroup>();
    group->SetPadding({0, 0, 48, 48});
    group->SetSpacing(PageStyle::Spacing);
    // With child control off the group positions its children but does not size them, so whatever
    // goes into this content has to bring its own size, as the gallery (984 by 553.5) and the
    // retry button (984 by 200) do.
    group->SetIsChildControlWidth(false);
    group->SetIsChildControlHeight(false);
    group->SetIsChildForceExpandWidth(false);
    group->SetChildAlignment(ui::TextAnchor::UpperCenter);
    return scroll;
}

// Pictures side by side, one per view width; a sideways drag moves one picture, a vertical one
// scrolls the page.
widgets::FixedScrollRect& Gallery(SceneObject& parent) {
    SceneObject& view = SceneObject::Create("ImagesScrollRect", &parent);
    // The same box as one view from BuildScreenshot, so one picture fills the gallery exactly; the
    // two sizes have to change together.
    view.Transform().SetSizeDelta(
        {AddonPageTemplate::ContentWidth, AddonPageTemplate::GalleryHeight});
    view.AddComponent<ui::Image>().SetColor(PageStyle::Panel);
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetIsVertical(false);
    // Without inertia the content does not coast on after a drag ends, which would work against
    // moving by one whole picture.
    scroll.SetIsInertia(false);
    auto& fixed = view.AddComponent<widgets::FixedScrollRect>();
    view.AddComponent<widgets::LinkedScrollRect>();

    SceneObject& content = SceneObject::Create("Content", &view);
    // Anchors and pivot at the top left make the content grow to the right as pictures are added,
    // while the first picture keeps its place at the left edge.
    content.Transform().SetAnchors({0, 1}, {0, 1});
    content.Transform().SetPivot({0, 1});
    content.Transform().SetSizeDelta({0, AddonPageTemplate::GalleryHeight});
    auto& row = content.AddComponent<ui::HorizontalLayoutGroup>();
    row.SetIsChildControlWidth(false);
    row.SetIsChildControlHeight(false);
    row.SetIsChildForceExpandWidth(false);
    row.SetIsChildForceExpandHeight(false);
    row.SetChildAlignment(ui::TextAnchor::MiddleLeft);
    // The width starts at 0 and follows the row: three screenshot views give 3 x 984 = 2952, with
    // no spacing set between them. The height stays as set above, since just the horizontal fit is
    // turned on.
    content.AddComponent<ui::ContentSizeFitter>().SetHorizontalFit(ui::FitMode::PreferredSize);
    content.AddComponent<widgets::OnRectTransformSizeChangedNotifier>();
    scroll.SetContent(&content);
    // Comes after SetContent, so the scroll view already has its content when the paging part is
    // initialized.
    fixed.Initialize();
    return fixed;
}

// The versions button at the left, the download button in the rest; while the item has no
// versions (the button hidden) the download button takes the whole row.
SceneObject& ButtonRow(SceneObject& root, const app::PageTexts& texts, ui::Button*& versions,
                       ui::Button*& reward) {
    SceneObject& row = SceneObject::Create("ButtonRow", &root);
    PageElementFactory::BottomBand(row, kButtonRowBottom, kButtonRowHeight, PageStyle::Margin);
    auto& layout = row.AddComponent<ui::HorizontalLayoutGroup>();
    layout.SetSpacing(PageStyle::Spacing);
    layout.SetIsChildControlWidth(true);
    layout.SetIsChildControlHeight(true);
    layout.SetIsChildForceExpandWidth(false);
    layout.SetIsChildForceExpandHeight(true);
    ui::Button& versionsButton = PageElementFactory::Button("SupportedVersionsButton", row,
                                                            texts.Texts("SupportedVersionsButton"),
                                                            /*isAccent=*/false);
    auto& left = versionsButton.Object().AddComponent<ui::LayoutElement>();
    // Minimum and preferred width are equal and the flexible width is 0, so this button stays 420
    // wide however wide the row is.
    left.SetMinWidth(kVersionsButtonWidth);
    left.SetPreferredWidth(kVersionsButtonWidth);
    left.SetFlexibleWidth(0);
    ui::Button& rewardButton =
        PageElementFactory::Button("RewardButton", row, texts.Texts("RewardButton"));
    auto& rest = rewardButton.Object().AddComponent<ui::LayoutElement>();
    // Asks for no width of its own and takes what is left over: in a row 984 wide that is 984 -
    // 420 - Spacing. This is also what lets it fill the row once the versions button is hidden.
    rest.SetPreferredWidth(0);
    rest.SetFlexibleWidth(1);
    versions = &versionsButton;
    reward = &rewardButton;
    return row;
}

}  // namespace

// The template for one gallery picture. The image controller has to sit on the returned root,
// because that is where the container expects it.
SceneObject& AddonPageTemplate::BuildScreenshot(SceneObject* parent) {
    SceneObject& view = SceneObject::Create("Screenshot", parent);
    view.Transform().SetSizeDelta({ContentWidth, GalleryHeight});
    ui::Image& picture = view.AddComponent<ui::Image>();
    picture.SetIsPreserveAspect(true);
    // A tap opens the picture full screen; a drag still moves the gallery.
    view.AddComponent<ui::Button>();
    auto& image = view.AddComponent<widgets::ImageControllerWithLoadingElement>();
    // The controller is given the box's own size, 984 by 553.5, as the size it needs; keep it
    // equal to the size delta set above.
    image.neededWidth = ContentWidth;
    image.neededHeight = GalleryHeight;
    image.loadingImageColor = PageStyle::Panel;
    SceneObject& spinner =
        PageElementFactory::Spinner("ScreenshotLoadingElement", view, kSpinnerSize);
    // Both anchors at the middle tie the spinner to the centre of the picture box.
    spinner.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    image.loadingElement = spinner.GetComponent<widgets::StaticRoundingLoadingElement>();
    image.AddRetryButton(view, kSpinnerSize);
    // A picture read from the cache shows without a loading state first.
    spinner.SetActive(false);
    return view;
}

SceneObject& AddonPageTemplate::BuildDescription(SceneObject* parent) {
    SceneObject& object = SceneObject::Create("Description", parent);
    // Just the width is fixed here. The height depends on the text, and the page's layout group
    // does not set it, so the label takes up no height until it is given one.
    object.Transform().SetSizeDelta({ContentWidth, 0});
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetFontSize(PageStyle::BodySize);
    label.SetColor(PageStyle::Text);
    label.SetAlignment(ui::TextAnchor::UpperLeft);
    // Touches pass through the text to what lies behind it, so a drag that starts on the
    // description can still scroll the page.
    label.SetIsRaycastTarget(false);
    object.AddComponent<localization::TextLocalization>();
    return object;
}

// The order of creation inside the scroll content is the order on the page: gallery, spinner,
// retry button, with labels and ads made later.
SceneObject& AddonPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("addon_page");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "AddonPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    SceneObject& header =
        PageElementFactory::Header(root, texts.Texts("Title"), /*isWithBackButton=*/true);

    // The heart at the header's right end, the download badge before it; the title keeps the
    // rest.
    using Anchor = downloads::DownloadBadge::Anchor;
    // Both distances are measured from the header's right edge. The badge starts where the heart
    // ends plus half a Spacing: Margin / 2 + kHeartSize + Spacing / 2.
    const float heartRight = PageStyle::Margin / 2;
    const float badgeRight = heartRight + kHeartSize + PageStyle::Spacing / 2;
    downloads::FavouriteToggle& favourite = downloads::FavouriteToggle::Build(
        header, {heartRight, (PageStyle::HeaderHeight - kHeartSize) / 2, kHeartSize, kHeartSize},
        Anchor::TopRight);
    downloads::DownloadBadge& badge = downloads::DownloadBadge::Build(
        header, {badgeRight, (PageStyle::HeaderHeight - 72) / 2, kBadgeWidth, 72},
        Anchor::TopRight);
    // Pulls the title's right end in by the heart, the badge and their gaps, Margin / 2 +
    // kHeartSize + Spacing + 260 in total, so a long name stops before the badge. The offset is
    // negative because it runs left from the right anchor.
    header.FindDeep("Title")->Transform().SetOffsetMax(
        {-(badgeRight + kBadgeWidth + PageStyle::Spacing / 2), 0});

    ui::ScrollRect& description = DescriptionScrollView(root);
    SceneObject& content = description.Content()->Object();
    widgets::FixedScrollRect& gallery = Gallery(content);
    SceneObject& spinner =
        PageElementFactory::Spinner("DescriptionLoadingElement", content, kSpinnerSize);
    // In the spinner's place when the description could not be fetched or read.
    ui::Button& retry = PageElementFactory::Button("DescriptionRetryButton", content,
                                                   texts.Texts("DescriptionRetryButton"), false);
    retry.Object().Transform().SetSizeDelta({AddonPageTemplate::ContentWidth, 200});
    // Starts hidden, so the layout leaves no gap for it while the spinner shows.
    retry.Object().SetActive(false);

    ui::Button* versions = nullptr;
    ui::Button* reward = nullptr;
    // Fills in both pointers, which are null until this call and are stored in the elements below.
    ButtonRow(root, texts, versions, reward);

    AddonPageElementsContainer::Elements elements;
    // The names looked up here and for the title must match those the header gives its children,
    // as the results are used straight away.
    elements.backButton = header.FindDeep("BackButton")->GetComponent<ui::Button>();
    ui::Text* title = header.FindDeep("Title")->GetComponent<ui::Text>();
    // Long names end in "…" on one line.
    title->SetIsWrapping(false);
    // An item's name is shown as it is written, without reading tags in it as formatting.
    title->SetIsRichText(false);
    title->SetIsEllipsised(true);
    elements.titleText = title->Object().GetComponent<localization::TextLocalization>();
    // The title's own texts are kept as well, because the container puts them back when it is
    // reset after showing an item's name.
    elements.titleTextLocalizations = texts.Texts("Title");
    elements.rewardButton = reward;
    elements.supportedVersionsButton = versions;
    elements.imageTemplate = BuildScreenshot;
    elements.imagesScrollRect = &gallery;
    elements.descriptionTemplate = BuildDescription;
    elements.descriptionScrollRect = &description;
    elements.descriptionLoadingElement = spinner.GetComponent<widgets::RoundingLoadingElement>();
    elements.descriptionRetryButton = &retry;
    elements.watchRewardAdTextLocalizations = texts.Texts("WatchRewardAdQuestion");
    elements.watchWholeVideoTextLocalizations = texts.Texts("WatchWholeVideoText");
    // The same texts the button was built with, kept so that the caption can return to them after
    // "OpenButton" or "UpdateButton" texts were shown.
    elements.downloadCaption = texts.Texts("RewardButton");
    elements.openCaption = texts.Texts("OpenButton");
    elements.updateCaption = texts.Texts("UpdateButton");
    elements.badge = &badge;
    elements.favourite = &favourite;
    // The set is moved into the container, so nothing may read elements after this line.
    root.AddComponent<AddonPageElementsContainer>(std::move(elements));
    return root;
}

}  // namespace pages::addon_page
