/*
 * Builds the Downloads page and its rows in code. Build lays out the header and one scroll list,
 * then hands the parts to a DownloadsPageElementsContainer on the root. BuildRow is not called
 * there but passed on as the row template, so that the container can make as many rows as there
 * are downloads. Both leave the changing texts empty: DownloadRow::Show and the page's measuring
 * fill them in later. Object names matter, since some of them double as text keys or are searched
 * for.
 */
#include "pages/downloads/downloads_page_template.h"

#include <utility>

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "localization/text_localization.h"
#include "pages/downloads/download_row.h"
#include "pages/downloads/downloads_page_elements_container.h"
#include "pages/downloads/item_marks.h"
#include "pages/downloads/row_swipe.h"
#include "widgets/page_style.h"

namespace pages::downloads {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kInset = 16;
constexpr float kPreviewWidth = 370;
constexpr float kPreviewHeight = DownloadsPageTemplate::RowHeight - 2 * kInset;
// The text column starts one spacing to the right of the preview, which itself begins one inset
// from the row's edge.
constexpr float kTextLeft = kInset + kPreviewWidth + PageStyle::Spacing;
constexpr float kDeleteWidth = 224;
constexpr float kDeleteHeight = 112;
// What is left between the preview and the delete button. Of the two insets one lies to the right
// of the button and one between it and the text, so a long name ends 16 before the button.
constexpr float kTextWidth =
    DownloadsPageTemplate::ContentWidth - kTextLeft - kDeleteWidth - 2 * kInset;
constexpr float kBadgeWidth = 260;

ui::ScrollRect& ListView(SceneObject& root) {
    ui::ScrollRect& scroll = PageElementFactory::VerticalScrollView("DownloadsScrollRect", root);
    PageElementFactory::StretchBetween(scroll.Object(), PageStyle::HeaderHeight, 0, 0);
    scroll.Object().GetComponent<ui::Image>()->SetColor(PageStyle::Background);
    auto* group = scroll.Content()->Object().GetComponent<ui::VerticalLayoutGroup>();
    group->SetPadding({0, 0, 48, 48});
    group->SetSpacing(PageStyle::Spacing);
    // The group only places the children and leaves their sizes alone, so the rows, lines and
    // button keep the sizes set for them in this file.
    group->SetIsChildControlWidth(false);
    group->SetIsChildControlHeight(false);
    group->SetIsChildForceExpandWidth(false);
    group->SetChildAlignment(ui::TextAnchor::UpperCenter);
    return scroll;
}

// The name is both the object's name and the key of its text in the packaged "downloads" texts, so
// the two must be renamed together.
ui::Text& Line(const char* name, SceneObject& parent, const app::PageTexts& texts, float height,
               float size, ui::TextAnchor alignment = ui::TextAnchor::MiddleLeft) {
    ui::Text& label =
        PageElementFactory::LocalizedLabel(name, parent, texts.Texts(name), size, alignment);
    label.Transform().SetSizeDelta({DownloadsPageTemplate::ContentWidth, height});
    return label;
}

}  // namespace

// The parent is dereferenced at once and must not be null. The row's parts are placed from its top
// left corner with the constants above, so a change of RowHeight moves the badge and the delete
// button and resizes the preview.
SceneObject& DownloadsPageTemplate::BuildRow(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("downloads");
    ui::Image& background =
        PageElementFactory::Panel("DownloadRow", *parent, PageStyle::PanelLight);
    SceneObject& row = background.Object();
    row.Transform().SetSizeDelta({ContentWidth, RowHeight});
    // The button sits on the row's root, which makes the whole row the target. The frame, picture
    // and labels laid over it are taken out of the raycast so that a press on them still reaches
    // it.
    ui::Button& button = row.AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetColors(PageStyle::PanelTints);

    ui::Image& frame = PageElementFactory::Panel("PreviewFrame", row, PageStyle::Panel);
    PageElementFactory::FromTopLeft(frame.Object(),
                                    {kInset, kInset, kPreviewWidth, kPreviewHeight});
    frame.SetIsRaycastTarget(false);
    frame.Object().AddComponent<ui::RectMask>();
    SceneObject& picture = SceneObject::Create("Preview", &frame.Object());
    PageElementFactory::Stretch(picture);
    ui::Image& preview = picture.AddComponent<ui::Image>();
    preview.SetIsPreserveAspect(true);
    preview.SetIsRaycastTarget(false);
    // White leaves the picture's own colours unchanged.
    preview.SetColor(engine::math::Color{1, 1, 1, 1});

    ui::Text& name = PageElementFactory::Label("ItemName", row, "", PageStyle::HeadingSize);
    PageElementFactory::FromTopLeft(name.Object(), {kTextLeft, kInset, kTextWidth, 80});
    // The name has a box for a single line, 80 high, so a long one is cut with an ellipsis instead
    // of running into the detail line below.
    name.SetIsWrapping(false);
    name.SetIsEllipsised(true);
    name.SetIsRaycastTarget(false);
    auto& nameText = name.Object().AddComponent<localization::TextLocalization>();

    ui::Text& detail = PageElementFactory::Label("ItemDetail", row, "", PageStyle::SmallSize);
    // The name ends at 16 + 80 = 96 and this line starts at 104, which leaves a gap of 8.
    PageElementFactory::FromTopLeft(detail.Object(), {kTextLeft, kInset + 88, kTextWidth, 56});
    detail.SetColor(PageStyle::MutedText);
    detail.SetIsRaycastTarget(false);
    auto& detailText = detail.Object().AddComponent<localization::TextLocalization>();

    // The box ends one inset above the row's bottom edge. The badge and the removed notice share
    // it, so they must not both be visible.
    const engine::math::Rect badgeBox{kTextLeft, RowHeight - kInset - 64, kBadgeWidth, 64};
    DownloadBadge& badge = DownloadBadge::Build(row, badgeBox);
    ui::Text& removed = PageElementFactory::LocalizedLabel(
        "FileRemoved", row, texts.Texts("FileRemoved"), PageStyle::SmallSize);
    PageElementFactory::FromTopLeft(removed.Object(), badgeBox);
    removed.SetColor(PageStyle::Danger);
    removed.SetIsRaycastTarget(false);
    // Starts hidden; Show turns it on for a row whose state is None.
    removed.Object().SetActive(false);

    // Darker than the row, so that it reads as a button on it.
    ui::Image& removeBackground =
        PageElementFactory::Panel("DeleteDownloadButton", row, PageStyle::Panel);
    ui::Button& remove = removeBackground.Object().AddComponent<ui::Button>();
    remove.SetTargetGraphic(&removeBackground);
    remove.SetColors(PageStyle::PanelTints);
    ui::Text& removeCaption = PageElementFactory::LocalizedLabel(
        "Caption", removeBackground.Object(), texts.Texts("DeleteDownloadButton"),
        PageStyle::BodySize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::Stretch(removeCaption.Object(), 16);
    remove.AddContentGraphic(&removeCaption);
    // The right edge lies one inset inside the row, and half of the height left over goes above
    // the button, which centres it.
    PageElementFactory::FromTopLeft(
        remove.Object(), {ContentWidth - kInset - kDeleteWidth, (RowHeight - kDeleteHeight) / 2,
                          kDeleteWidth, kDeleteHeight});

    // Added before DownloadRow, whose Awake looks for it on the same object and does without the
    // swipe if it finds none.
    row.AddComponent<RowSwipe>();
    DownloadRow::Elements elements;
    elements.rowButton = &button;
    elements.preview = &preview;
    elements.nameText = &nameText;
    elements.detailText = &detailText;
    elements.badge = &badge;
    elements.removedNotice = &removed.Object();
    elements.deleteButton = &remove;
    row.AddComponent<DownloadRow>(elements);
    return row;
}

// The list's children are created in the order they appear: the empty notice, the heading, the
// sizes, the clear button. MakeRows later puts the rows in front of them by sibling index.
SceneObject& DownloadsPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("downloads");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "DownloadsPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    SceneObject& header =
        PageElementFactory::Header(root, texts.Texts("Title"), /*isWithBackButton=*/true);

    ui::ScrollRect& list = ListView(root);
    SceneObject& content = list.Content()->Object();
    ui::Text& empty =
        Line("EmptyText", content, texts, 240, PageStyle::BodySize, ui::TextAnchor::MiddleCenter);
    empty.SetColor(PageStyle::MutedText);
    ui::Text& heading = Line("SpaceHeading", content, texts, 72, PageStyle::HeadingSize);
    heading.SetColor(PageStyle::MutedText);
    ui::Text& space = PageElementFactory::Label("SpaceText", content, "", PageStyle::BodySize,
                                                ui::TextAnchor::UpperLeft);
    // The space text has three lines, for items, pictures and texts, which gives each 56 of the
    // 168.
    space.Transform().SetSizeDelta({ContentWidth, 168});
    auto& spaceText = space.Object().AddComponent<localization::TextLocalization>();
    ui::Button& clear =
        PageElementFactory::Button("ClearCacheButton", content, texts.Texts("ClearCacheButton"));
    clear.Transform().SetSizeDelta({ContentWidth, PageStyle::ControlHeight});

    DownloadsPageElementsContainer::Elements elements;
    // Found by name and used without a null check, so the header has to be built with its back
    // button.
    elements.backButton = header.FindDeep("BackButton")->GetComponent<ui::Button>();
    elements.scrollRect = &list;
    // The rows have no parent of their own: they go straight into the list's content, so that they
    // scroll together with the notice and the space part.
    elements.rows = &content;
    elements.emptyNotice = &empty.Object();
    elements.spaceText = &spaceText;
    elements.clearCacheButton = &clear;
    // The function itself is stored, not a finished row, so no hidden sample row has to be kept in
    // the scene.
    elements.rowTemplate = BuildRow;
    // Kept with its placeholders, because SpaceTexts fills a fresh copy at each measure.
    elements.spaceLine = texts.Texts("SpaceLine");
    elements.deleteQuestion = texts.Texts("DeleteQuestion");
    root.AddComponent<DownloadsPageElementsContainer>(std::move(elements));
    return root;
}

}  // namespace pages::downloads
