#include "pages/consent/ads_toggle_template.h"

#include "app/page_element_factory.h"
#include "app/page_style.h"
#include "app/page_texts.h"
#include "app/ui_sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/toggle.h"
#include "pages/consent/ads_toggle.h"

namespace pages::consent {

namespace {

using app::PageElementFactory;
using app::PageStyle;
using engine::scene::SceneObject;
namespace ui = engine::ui;

constexpr float kRowHeight = 360;
constexpr float kPadding = 40;
constexpr float kSwitchSize = 112;
constexpr float kButtonWidth = 640;

// A box that shows a check mark while on; the whole box takes the taps.
ui::Toggle& BuildSwitch(SceneObject& row) {
    // Darker than the row it sits on, so the empty box reads as a box.
    ui::Image& box = PageElementFactory::Panel("Toggle", row, PageStyle::Panel);
    box.SetSprite(app::UiSprites::Get("rounded_small"));
    box.Transform().SetAnchors({1, 1}, {1, 1});
    box.Transform().SetPivot({1, 1});
    box.Transform().SetAnchoredPosition({-kPadding, -kPadding});
    box.Transform().SetSizeDelta({kSwitchSize, kSwitchSize});
    ui::Toggle& toggle = box.Object().AddComponent<ui::Toggle>();
    toggle.SetTargetGraphic(&box);
    SceneObject& mark = SceneObject::Create("Checkmark", &box.Object());
    ui::Image& check = mark.AddComponent<ui::Image>();
    check.SetSprite(app::UiSprites::Get("icon_check"));
    check.SetColor(PageStyle::Accent);
    check.SetIsPreserveAspect(true);
    check.SetIsRaycastTarget(false);
    PageElementFactory::Stretch(mark, 16);
    toggle.SetCheckmark(&check);
    return toggle;
}

// A button darker than the row, its caption in the accent colour: it leads out of the app.
ui::Button& BuildPrivacyButton(SceneObject& row, const app::PageTexts& texts) {
    ui::Image& background = PageElementFactory::Panel("PrivacyPolicyButton", row, PageStyle::Panel);
    ui::Button& button = background.Object().AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    ui::Text& caption = PageElementFactory::LocalizedLabel(
        "Caption", background.Object(), texts.Texts("PrivacyPolicyButton"), PageStyle::BodySize,
        ui::TextAnchor::MiddleCenter);
    caption.SetColor(PageStyle::Accent);
    PageElementFactory::Stretch(caption.Object(), 16);
    return button;
}

}  // namespace

SceneObject& AdsToggleTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("consent");
    SceneObject& row = SceneObject::Create("AdsToggle", parent);
    ui::Image& panel = row.AddComponent<ui::Image>();
    panel.SetSprite(app::UiSprites::Get("panel"));
    panel.SetType(ui::ImageType::Sliced);
    panel.SetColor(PageStyle::PanelLight);
    auto& height = row.AddComponent<ui::LayoutElement>();
    height.SetMinHeight(kRowHeight);
    height.SetPreferredHeight(kRowHeight);

    const float textRight = kPadding + kSwitchSize + PageStyle::Spacing;
    ui::Text& name = PageElementFactory::Label("MediatorText", row, "", PageStyle::HeadingSize);
    PageElementFactory::TopBand(name.Object(), kPadding, 64, kPadding);
    name.Transform().SetOffsetMax({-textRight, name.Transform().OffsetMax().y});
    ui::Text& caption = PageElementFactory::LocalizedLabel(
        "PersonalizedAdsText", row, texts.Texts("PersonalizedAds"), PageStyle::BodySize);
    caption.SetColor(PageStyle::MutedText);
    PageElementFactory::TopBand(caption.Object(), kPadding + 80, 64, kPadding);
    caption.Transform().SetOffsetMax({-textRight, caption.Transform().OffsetMax().y});

    ui::Toggle& toggle = BuildSwitch(row);
    ui::Button& privacy = BuildPrivacyButton(row, texts);
    PageElementFactory::FromTopLeft(
        privacy.Object(), {kPadding, kRowHeight - kPadding - PageStyle::ControlHeight, kButtonWidth,
                           PageStyle::ControlHeight});

    AdsToggle::Elements elements;
    elements.toggle = &toggle;
    elements.mediatorText = &name;
    elements.privacyPolicyButton = &privacy;
    row.AddComponent<AdsToggle>(elements);
    return row;
}

}  // namespace pages::consent
