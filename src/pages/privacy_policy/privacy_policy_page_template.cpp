/*
 * Builds the privacy policy page as a tree of scene objects and returns its root. Build makes the
 * header and a scrolling body, then divides the body in three: the language row at the top, the
 * apply button at the bottom and the policy's own scroll view in the space between. The policy's
 * links get their addresses before its label is made. The elements container is added last,
 * because its constructor takes pointers to the finished buttons and scroll view.
 */
#include "pages/privacy_policy/privacy_policy_page_template.h"

#include <vector>

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localization/language_sprite_dropdown.h"
#include "localization/text_localization.h"
#include "pages/privacy_policy/privacy_policy_addresses.h"
#include "pages/privacy_policy/privacy_policy_page_elements_container.h"
#include "widgets/link_in_text.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace pages::privacy_policy {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using localization::LanguageId;
using widgets::PageStyle;
namespace ui = engine::ui;

// Build also counts this height into the policy's top inset, so a taller row pushes the policy
// down with it.
constexpr float kLanguageRowHeight = 128;
constexpr float kFlagDropdownWidth = 240;
// Used for the flag in the closed dropdown and for the icons in its list. In the 128 high row it
// leaves 16 above and below.
constexpr float kFlagSize = 96;
// The body's least height: the language row, a few lines of the policy (it scrolls by itself)
// and the apply button. A window shorter than that scrolls the body instead.
constexpr float kBodyMinimumHeight = 760;

// The languages' flags, in the order of the selectable languages. Portuguese is shown with
// Brazil's flag: the texts are written in Brazilian Portuguese.
std::vector<localization::LocalizedSprite> Flags() {
    return {{LanguageId::English, widgets::UiSprites::Get("flag_uk")},
            {LanguageId::Russian, widgets::UiSprites::Get("flag_russia")},
            {LanguageId::Portuguese, widgets::UiSprites::Get("flag_brazil")},
            {LanguageId::Spanish, widgets::UiSprites::Get("flag_spain")}};
}

// "Language" and the flag dropdown beside it, right under the header.
void BuildLanguageRow(SceneObject& body, const app::PageTexts& texts) {
    SceneObject& row = SceneObject::Create("LanguageRow", &body);
    PageElementFactory::TopBand(row, PageStyle::Spacing, kLanguageRowHeight, PageStyle::Margin);
    ui::Text& caption = PageElementFactory::LocalizedLabel(
        "LanguageCaption", row, texts.Texts("LanguageCaption"), PageStyle::BodySize);
    caption.Transform().SetAnchors({0, 0}, {1, 1});
    caption.Transform().SetOffsetMin({0, 0});
    // The caption is stretched over the whole row, and the negative offset pulls its right edge
    // inward: 240 for the dropdown plus one Spacing as the gap. Without it the caption would run
    // under the dropdown.
    caption.Transform().SetOffsetMax({-(kFlagDropdownWidth + PageStyle::Spacing), 0});

    ui::Image& field = PageElementFactory::Panel("LanguageDropdown", row, PageStyle::PanelLight);
    field.SetSprite(widgets::UiSprites::Get("rounded_small"));
    // Both anchors lie on the row's right edge and span its height, so the size delta of 240 by 0
    // below means 240 wide and exactly as high as the row.
    field.Transform().SetAnchors({1, 0}, {1, 1});
    field.Transform().SetPivot({1, 0.5f});
    field.Transform().SetSizeDelta({kFlagDropdownWidth, 0});
    ui::Dropdown& dropdown = field.Object().AddComponent<ui::Dropdown>();
    dropdown.SetTargetGraphic(&field);
    SceneObject& flag = SceneObject::Create("Flag", &field.Object());
    ui::Image& flagImage = flag.AddComponent<ui::Image>();
    flagImage.SetIsPreserveAspect(true);
    // The flag and the arrow are not raycast targets, so a tap on either reaches the field, whose
    // object carries the dropdown.
    flagImage.SetIsRaycastTarget(false);
    // Pinned to the middle of the left edge and moved 24 inward, the flag covers 24 to 120 of the
    // field's 240. The arrow does the same from the right and covers 160 to 216, which leaves 40
    // between them.
    flag.Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    flag.Transform().SetPivot({0, 0.5f});
    flag.Transform().SetAnchoredPosition({24, 0});
    flag.Transform().SetSizeDelta({kFlagSize, kFlagSize});
    dropdown.SetCaptionImage(&flagImage);
    SceneObject& arrow = SceneObject::Create("Arrow", &field.Object());
    ui::Image& arrowImage = arrow.AddComponent<ui::Image>();
    arrowImage.SetSprite(widgets::UiSprites::Get("icon_chevron_down"));
    arrowImage.SetColor(PageStyle::MutedText);
    arrowImage.SetIsPreserveAspect(true);
    arrowImage.SetIsRaycastTarget(false);
    arrow.Transform().SetAnchors({1, 0.5f}, {1, 0.5f});
    arrow.Transform().SetPivot({1, 0.5f});
    arrow.Transform().SetAnchoredPosition({-24, 0});
    arrow.Transform().SetSizeDelta({56, 56});
    ui::DropdownListStyle& style = dropdown.ListStyle();
    style.panelSprite = widgets::UiSprites::Get("panel");
    style.itemHeight = PageStyle::ControlHeight;
    style.iconSize = kFlagSize;
    field.Object().AddComponent<localization::LanguageSpriteDropdown>(Flags());
}

// The policy with the networks' addresses filled into its links; a tap on a link opens it.
void BuildPolicyText(ui::ScrollRect& scroll, const app::PageTexts& texts) {
    // The addresses are filled into this local copy, one language at a time, so the page's shared
    // texts stay as they were loaded.
    std::vector<localization::LocalizedString> policy = texts.Texts("PolicyText");
    for (auto& entry : policy) {
        entry.Item = PrivacyPolicyAddresses::Packaged().FillIn(std::move(entry.Item));
    }
    ui::Text& label =
        PageElementFactory::LocalizedLabel("PolicyText", scroll.Content()->Object(), policy,
                                           PageStyle::BodySize, ui::TextAnchor::UpperLeft);
    // The label has to be a raycast target for taps on its links to reach it.
    label.SetIsRaycastTarget(true);
    label.Object().AddComponent<widgets::LinkInText>();
}

}  // namespace

SceneObject& PrivacyPolicyPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("privacy_policy");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "PrivacyPolicyPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);

    SceneObject& header = PageElementFactory::Header(root, texts.Texts("Title"), true);
    SceneObject& body =
        PageElementFactory::ScrollingBody(root, PageStyle::HeaderHeight, kBodyMinimumHeight);
    BuildLanguageRow(body, texts);
    ui::ScrollRect& scroll = PageElementFactory::VerticalScrollView("TextScrollRect", body);
    // The top inset is one Spacing above the language row, its 128 and one Spacing below it. The
    // bottom inset is the Margin under the apply button, the button's ControlHeight and one
    // Spacing above it. Both repeat the numbers given to TopBand and BottomBand, so change them
    // together or the policy will overlap its neighbours.
    PageElementFactory::StretchBetween(
        scroll.Object(), kLanguageRowHeight + 2 * PageStyle::Spacing,
        PageStyle::Margin + PageStyle::ControlHeight + PageStyle::Spacing, PageStyle::Margin);
    BuildPolicyText(scroll, texts);
    ui::Button& apply = PageElementFactory::Button("ApplyButton", body, texts.Texts("ApplyButton"));
    PageElementFactory::BottomBand(apply.Object(), PageStyle::Margin, PageStyle::ControlHeight,
                                   PageStyle::Margin);

    PrivacyPolicyPageElementsContainer::Elements elements;
    // The back button is made with the header, so it is found by name: the header must have a
    // child "BackButton" that carries a Button.
    elements.backButton = header.Find("BackButton")->GetComponent<ui::Button>();
    elements.applyButton = &apply;
    elements.textScrollRect = &scroll;
    auto& container = root.AddComponent<PrivacyPolicyPageElementsContainer>(elements);
    // Reading the policy should not cost the reader an ad.
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::privacy_policy
