#include "pages/dialogue_box/dialogue_box_template.h"

#include "ads/native/native_ad_template.h"
#include "ads/native/native_components_container.h"
#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "pages/dialogue_box/dialogue_box_elements_container.h"
#include "pages/message_box/native_ad_cover.h"
#include "widgets/page_style.h"

namespace pages::dialogue_box {

namespace {

using app::PageElementFactory;
using engine::math::Rect;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Inside the panel, from its top-left corner.
constexpr float kQuestionHeight = 220;
constexpr float kNativeScale = 0.9f;
constexpr float kNativeWidth = ads::native::NativeAdTemplate::Width * kNativeScale;
constexpr float kNativeHeight = ads::native::NativeAdTemplate::Height * kNativeScale;
constexpr float kNativeTop = PageStyle::Margin + kQuestionHeight + PageStyle::Spacing;
constexpr float kButtonWidth =
    (DialogueBoxTemplate::PanelWidth - 2 * PageStyle::Margin - PageStyle::Spacing) / 2;
// The part of the popup left uncovered around the box's own ad, so that the box's covers never
// touch it (they cover the ads of the page below everywhere else).
constexpr float kCoverGap = 8;

// The ad's rectangle relative to the popup's centre, which is the panel's centre.
Rect NativeRectFromCentre() {
    float left = -kNativeWidth / 2;
    float top = DialogueBoxTemplate::PanelHeight / 2 - kNativeTop;
    return {left, top - kNativeHeight, kNativeWidth, kNativeHeight};
}

// One strip of the background between anchor fractions and offsets (y up).
void CoverStrip(const char* name, SceneObject& background, engine::math::Vector2 anchorMin,
                engine::math::Vector2 anchorMax, engine::math::Vector2 offsetMin,
                engine::math::Vector2 offsetMax) {
    SceneObject& strip = SceneObject::Create(name, &background);
    engine::scene::RectTransform& transform = strip.Transform();
    transform.SetAnchors(anchorMin, anchorMax);
    transform.SetPivot({0.5f, 0.5f});
    transform.SetOffsetMin(offsetMin);
    transform.SetOffsetMax(offsetMax);
    message_box::NativeAdCover::Make(strip);
}

// The whole popup but a frame around the box's ad, in four strips: above, below, left, right.
void Covers(SceneObject& background) {
    Rect hole = NativeRectFromCentre();
    float bottom = hole.y - kCoverGap;
    float top = hole.y + hole.height + kCoverGap;
    float left = hole.x - kCoverGap;
    float right = hole.x + hole.width + kCoverGap;
    CoverStrip("CoverAbove", background, {0, 0.5f}, {1, 1}, {0, top}, {0, 0});
    CoverStrip("CoverBelow", background, {0, 0}, {1, 0.5f}, {0, 0}, {0, bottom});
    CoverStrip("CoverLeft", background, {0, 0.5f}, {0.5f, 0.5f}, {0, bottom}, {left, top});
    CoverStrip("CoverRight", background, {0.5f, 0.5f}, {1, 0.5f}, {right, bottom}, {0, top});
}

ui::Button& BackgroundButton(SceneObject& root) {
    SceneObject& object = SceneObject::Create("BackgroundButton", &root);
    PageElementFactory::Stretch(object);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetColor(engine::math::Color::Clear());
    ui::Button& button = object.AddComponent<ui::Button>();
    button.SetTargetGraphic(&image);
    Covers(object);
    return button;
}

SceneObject& CentredPanel(SceneObject& root) {
    ui::Image& panel = PageElementFactory::Panel("DialogueBoxPanel", root, PageStyle::Panel);
    engine::scene::RectTransform& box = panel.Transform();
    box.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    box.SetPivot({0.5f, 0.5f});
    box.SetAnchoredPosition({0, 0});
    box.SetSizeDelta({DialogueBoxTemplate::PanelWidth, DialogueBoxTemplate::PanelHeight});
    return panel.Object();
}

ads::native::NativeComponentsContainer& NativePlace(SceneObject& panel) {
    SceneObject& native = ads::native::NativeAdTemplate::Build(&panel);
    native.SetName("DialogueNativeAd");
    // A shade lighter than the panel, so that the ad reads as a card of its own, apart from the
    // answers below it.
    native.GetComponent<ui::Image>()->SetColor(PageStyle::PanelLight);
    engine::scene::RectTransform& transform = native.Transform();
    transform.SetAnchors({0.5f, 1}, {0.5f, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, -kNativeTop});
    transform.SetSizeDelta(
        {ads::native::NativeAdTemplate::Width, ads::native::NativeAdTemplate::Height});
    transform.SetLocalScale(engine::math::Vector2{kNativeScale, kNativeScale});
    return *native.GetComponent<ads::native::NativeComponentsContainer>();
}

}  // namespace

SceneObject& DialogueBoxTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("dialogue_box");
    SceneObject& root = PageElementFactory::OverlayRoot(
        "DialogueBox", app::PageAnimationSettings::Packaged().CanvasGroup("OverlayPage"));
    root.SetParent(parent);
    ui::Button& background = BackgroundButton(root);
    SceneObject& panel = CentredPanel(root);

    ui::Text& label = PageElementFactory::Label("DialogueText", panel, "", PageStyle::HeadingSize,
                                                ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(label.Object(), PageStyle::Margin, kQuestionHeight,
                                PageStyle::Margin);
    // The box's ad sits at a fixed place below (its covers are cut around it): a long question
    // at a large text size gets smaller instead of running into it.
    label.SetIsAutoSize(true);
    label.SetAutoSizeRange(PageStyle::SmallSize, PageStyle::HeadingSize);
    auto& question = label.Object().AddComponent<localization::TextLocalization>();

    ads::native::NativeComponentsContainer& native = NativePlace(panel);

    ui::Button& yes = PageElementFactory::Button("YesButton", panel, texts.Texts("YesButton"));
    PageElementFactory::FromTopLeft(
        yes.Object(),
        {PageStyle::Margin, PanelHeight - PageStyle::Margin - PageStyle::ControlHeight,
         kButtonWidth, PageStyle::ControlHeight});
    ui::Button& no = PageElementFactory::Button("NoButton", panel, texts.Texts("NoButton"),
                                                /*isAccent=*/false);
    PageElementFactory::FromTopLeft(
        no.Object(), {PageStyle::Margin + kButtonWidth + PageStyle::Spacing,
                      PanelHeight - PageStyle::Margin - PageStyle::ControlHeight, kButtonWidth,
                      PageStyle::ControlHeight});

    DialogueBoxElementsContainer::Elements elements;
    elements.nativeContainer = &native;
    elements.text = &question;
    elements.yesButton = &yes;
    elements.noButton = &no;
    elements.backgroundButton = &background;
    auto& container = root.AddComponent<DialogueBoxElementsContainer>(elements);
    // Closing the question is no moment for an interstitial: after yes a rewarded video follows,
    // after no the user stays on the item's page.
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::dialogue_box
