#include "pages/consent/consent_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "pages/consent/ads_toggle_template.h"
#include "pages/consent/consent_page_elements_container.h"
#include "widgets/page_style.h"
#include "widgets/stacked_below.h"

namespace pages::consent {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kHintHeight = 200;
// The body's least height: room for a few lines of the explanation (it scrolls by itself) above
// the two buttons. A window shorter than that scrolls the body instead.
constexpr float kBodyMinimumHeight = 760;

// Distance from the bottom edge to just above a stack of buttons, with one Spacing over each. If
// Margin were 40, ControlHeight 120 and Spacing 20, one button would give 40 + 140 = 180 and two
// 40 + 280 = 320.
float BandAbove(int buttons) {
    return PageStyle::Margin +
           static_cast<float>(buttons) * (PageStyle::ControlHeight + PageStyle::Spacing);
}

}  // namespace

SceneObject& ConsentPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("consent");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "ConsentPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    PageElementFactory::Header(root, texts.Texts("Title"), false);
    SceneObject& body =
        PageElementFactory::ScrollingBody(root, PageStyle::HeaderHeight, kBodyMinimumHeight);
    const float top = PageStyle::Spacing;

    // The explanation, with the settings button right under it (both go together).
    ui::ScrollRect& preview = PageElementFactory::VerticalScrollView("PreviewTextScrollRect", body);
    PageElementFactory::StretchBetween(preview.Object(), top, BandAbove(2), PageStyle::Margin);
    PageElementFactory::LocalizedLabel("PreviewText", preview.Content()->Object(),
                                       texts.Texts("PreviewText"), PageStyle::BodySize,
                                       ui::TextAnchor::UpperLeft);
    ui::Button& settings =
        PageElementFactory::Button("SettingsButton", body, texts.Texts("SettingsButton"), false);
    PageElementFactory::BottomBand(settings.Object(), BandAbove(1), PageStyle::ControlHeight,
                                   PageStyle::Margin);

    // The toggles view takes the place of both.
    SceneObject& togglesView = SceneObject::Create("TogglesView", &body);
    PageElementFactory::StretchBetween(togglesView, top, BandAbove(1), PageStyle::Margin);
    ui::Text& hint =
        PageElementFactory::LocalizedLabel("TogglesHint", togglesView, texts.Texts("TogglesHint"),
                                           PageStyle::BodySize, ui::TextAnchor::UpperLeft);
    hint.SetColor(PageStyle::MutedText);
    PageElementFactory::TopBand(hint.Object(), 0, kHintHeight, 0);
    ui::ScrollRect& toggles =
        PageElementFactory::VerticalScrollView("TogglesScrollRect", togglesView);
    PageElementFactory::StretchBetween(toggles.Object(), kHintHeight + PageStyle::Spacing, 0, 0);
    toggles.Object().AddComponent<widgets::StackedBelow>(hint.Transform(), PageStyle::Spacing);

    ui::Button& accept =
        PageElementFactory::Button("AcceptButton", body, texts.Texts("AcceptButton"));
    PageElementFactory::BottomBand(accept.Object(), PageStyle::Margin, PageStyle::ControlHeight,
                                   PageStyle::Margin);

    ConsentPageElementsContainer::Elements elements;
    elements.settingsButton = &settings;
    elements.acceptButton = &accept;
    elements.previewTextScrollRect = &preview;
    elements.togglesScrollRect = &toggles;
    elements.togglesView = &togglesView;
    elements.toggleTemplate = &AdsToggleTemplate::Build;
    auto& container = root.AddComponent<ConsentPageElementsContainer>(std::move(elements));
    // The first page of a first run: closing it would leave the app on an empty screen, since
    // the start road only goes on after accept.
    container.isHideByEscape = false;
    return root;
}

}  // namespace pages::consent
