#include "pages/consent/ads_toggle_template.h"

#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"
#include "pages/consent/ads_toggle.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace pages::consent {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kPadding = 40;
constexpr float kSwitchSize = 112;

// Every part of a row is placed by layout, so a caption that wraps in a longer language pushes
// the parts below it down instead of running into them.
template <class TGroup>
TGroup& AddLayout(SceneObject& object, float spacing, bool isExpandingWidth) {
    // Shared settings for the row's groups: the group sizes its children on both axes from their
    // layout values, and spare height is not spread among them.
    auto& layout = object.AddComponent<TGroup>();
    layout.SetSpacing(spacing);
    layout.SetIsChildControlWidth(true);
    layout.SetIsChildControlHeight(true);
    // True for the two vertical groups, whose children fill the width. False for the header, where
    // an even share of spare width would also go to the switch's slot.
    layout.SetIsChildForceExpandWidth(isExpandingWidth);
    layout.SetIsChildForceExpandHeight(false);
    return layout;
}

// A box that shows a check mark while on, darker than the row so the empty box reads as one.
ui::Toggle& BuildSwitch(SceneObject& parent) {
    ui::Image& box = PageElementFactory::Panel("Toggle", parent, PageStyle::Panel);
    box.SetSprite(widgets::UiSprites::Get("rounded_small"));
    auto& size = box.Object().AddComponent<ui::LayoutElement>();
    size.SetMinWidth(kSwitchSize);
    size.SetPreferredWidth(kSwitchSize);
    size.SetFlexibleWidth(0);
    size.SetMinHeight(kSwitchSize);
    size.SetPreferredHeight(kSwitchSize);
    ui::Toggle& toggle = box.Object().AddComponent<ui::Toggle>();
    toggle.SetTargetGraphic(&box);
    toggle.SetColors(PageStyle::PanelTints);
    SceneObject& mark = SceneObject::Create("Checkmark", &box.Object());
    ui::Image& check = mark.AddComponent<ui::Image>();
    check.SetSprite(widgets::UiSprites::Get("icon_check"));
    check.SetColor(PageStyle::AccentText);
    check.SetIsPreserveAspect(true);
    check.SetIsRaycastTarget(false);
    PageElementFactory::Stretch(mark, 16);
    toggle.SetCheckmark(&check);
    return toggle;
}

// A button darker than the row, its caption in the accent colour: it leads out of the app.
ui::Button& BuildPrivacyButton(SceneObject& row, const app::PageTexts& texts) {
    ui::Image& background = PageElementFactory::Panel("PrivacyPolicyButton", row, PageStyle::Panel);
    // At least a control's height, taller when the caption wraps.
    background.Object().AddComponent<ui::LayoutElement>().SetMinHeight(PageStyle::ControlHeight);
    auto& fit = AddLayout<ui::VerticalLayoutGroup>(background.Object(), 0, true);
    fit.SetPadding({16, 16, 16, 16});
    fit.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetColors(PageStyle::PanelTints);
    ui::Text& caption = PageElementFactory::LocalizedLabel(
        "Caption", background.Object(), texts.Texts("PrivacyPolicyButton"), PageStyle::BodySize,
        ui::TextAnchor::MiddleCenter);
    caption.SetColor(PageStyle::AccentText);
    button.AddContentGraphic(&caption);
    return button;
}

}  // namespace

SceneObject& AdsToggleTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("consent");
    SceneObject& row = SceneObject::Create("AdsToggle", parent);
    ui::Image& panel = row.AddComponent<ui::Image>();
    panel.SetSprite(widgets::UiSprites::Get("panel"));
    panel.SetType(ui::ImageType::Sliced);
    panel.SetColor(PageStyle::PanelLight);
    AddLayout<ui::VerticalLayoutGroup>(row, PageStyle::Spacing, true)
        .SetPadding({kPadding, kPadding, kPadding, kPadding});

    // The network's name and what the switch means, with the switch beside them.
    SceneObject& header = SceneObject::Create("Header", &row);
    AddLayout<ui::HorizontalLayoutGroup>(header, PageStyle::Spacing, false);
    SceneObject& words = SceneObject::Create("Texts", &header);
    AddLayout<ui::VerticalLayoutGroup>(words, 8, true);
    auto& wordsWidth = words.AddComponent<ui::LayoutElement>();
    wordsWidth.SetPreferredWidth(0);
    wordsWidth.SetFlexibleWidth(1);
    ui::Text& name = PageElementFactory::Label("MediatorText", words, "", PageStyle::HeadingSize);
    name.SetAlignment(ui::TextAnchor::UpperLeft);
    ui::Text& caption = PageElementFactory::LocalizedLabel(
        "PersonalizedAdsText", words, texts.Texts("PersonalizedAds"), PageStyle::BodySize,
        ui::TextAnchor::UpperLeft);
    caption.SetColor(PageStyle::MutedText);
    ui::Toggle& toggle = BuildSwitch(header);

    ui::Button& privacy = BuildPrivacyButton(row, texts);

    AdsToggle::Elements elements;
    elements.toggle = &toggle;
    elements.mediatorText = &name;
    elements.privacyPolicyButton = &privacy;
    row.AddComponent<AdsToggle>(elements);
    return row;
}

}  // namespace pages::consent
