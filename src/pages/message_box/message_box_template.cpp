#include "pages/message_box/message_box_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "pages/message_box/message_box_elements_container.h"
#include "pages/message_box/message_box_panel_fitter.h"
#include "pages/message_box/native_ad_cover.h"
#include "widgets/page_style.h"
#include "widgets/rounding_loading_element.h"

namespace pages::message_box {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kPanelWidth = 936;
constexpr float kPanelHeight = 1100;
constexpr float kPanelMinHeight = 480;
// The scroll view's content padding around its text.
constexpr float kTextPadding = 40;
constexpr float kSpinnerSize = 160;

// Stretched over the popup, in front of the dimming: a tap anywhere around the panel.
ui::Button& BackgroundButton(SceneObject& root) {
    SceneObject& object = SceneObject::Create("BackgroundButton", &root);
    PageElementFactory::Stretch(object);
    ui::Image& image = object.AddComponent<ui::Image>();
    // The image is fully transparent, so the dimming behind stays visible, yet the button still
    // has a graphic as its target.
    image.SetColor(engine::math::Color::Clear());
    ui::Button& button = object.AddComponent<ui::Button>();
    button.SetTargetGraphic(&image);
    // The button fills the popup, so its collider covers ads beside the panel as well as those
    // under it.
    NativeAdCover::Make(object);
    return button;
}

SceneObject& CentredPanel(SceneObject& root) {
    // Above the banner strip, and smaller when the window is too short for it.
    SceneObject& zone = PageElementFactory::PanelZone(root);
    ui::Image& panel = PageElementFactory::Panel("MessageBoxPanel", zone, PageStyle::Panel);
    engine::scene::RectTransform& box = panel.Transform();
    box.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    box.SetPivot({0.5f, 0.5f});
    box.SetAnchoredPosition({0, 0});
    box.SetSizeDelta({kPanelWidth, kPanelHeight});
    PageElementFactory::FitPanel(panel.Object());
    return panel.Object();
}

}  // namespace

SceneObject& MessageBoxTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("message_box");
    SceneObject& root = PageElementFactory::OverlayRoot(
        "MessageBox", app::PageAnimationSettings::Packaged().CanvasGroup("OverlayPage"));
    root.SetParent(parent);
    ui::Button& background = BackgroundButton(root);
    SceneObject& panel = CentredPanel(root);

    ui::ScrollRect& scroll = PageElementFactory::VerticalScrollView("TextScrollRect", panel);
    PageElementFactory::StretchBetween(
        scroll.Object(), PageStyle::Margin,
        PageStyle::Margin + PageStyle::ControlHeight + PageStyle::Spacing, PageStyle::Margin);
    ui::Text& label = PageElementFactory::Label("MessageText", scroll.Content()->Object(), "",
                                                PageStyle::BodySize, ui::TextAnchor::UpperLeft);
    auto& text = label.Object().AddComponent<localization::TextLocalization>();
    // As tall as the text (the scroll view's padding, the margins and the OK button around it).
    const float around =
        2 * PageStyle::Margin + 2 * kTextPadding + PageStyle::Spacing + PageStyle::ControlHeight;
    panel.AddComponent<MessageBoxPanelFitter>(&label, around, kPanelMinHeight, kPanelHeight);

    SceneObject& spinner = PageElementFactory::Spinner("LoadingElement", panel, kSpinnerSize);
    spinner.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});

    ui::Button& ok = PageElementFactory::Button("OkButton", panel, texts.Texts("OkButton"));
    PageElementFactory::BottomBand(ok.Object(), PageStyle::Margin, PageStyle::ControlHeight,
                                   PageStyle::Margin);

    MessageBoxElementsContainer::Elements elements;
    elements.text = &text;
    elements.textScrollRect = &scroll;
    elements.okButton = &ok;
    elements.backgroundButton = &background;
    elements.loadingElement = spinner.GetComponent<widgets::RoundingLoadingElement>();
    auto& container = root.AddComponent<MessageBoxElementsContainer>(elements);
    // The box is a glance inside the item's page: the interstitial waits until the user leaves
    // that page, which asks for one itself.
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::message_box
