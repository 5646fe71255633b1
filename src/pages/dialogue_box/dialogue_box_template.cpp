#include "pages/dialogue_box/dialogue_box_template.h"

#include <algorithm>

#include "ads/native/native_ad_template.h"
#include "ads/native/native_components_container.h"
#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/scene/object_ref.h"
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
// The ad's size after scaling. It serves the hole in the covers; the ad's own transform keeps the
// template's full size and is scaled instead.
constexpr float kNativeWidth = ads::native::NativeAdTemplate::Width * kNativeScale;
constexpr float kNativeHeight = ads::native::NativeAdTemplate::Height * kNativeScale;
// Distance from the panel's top edge down to the ad: margin, question band and one gap. Changing
// any of them moves the ad and the hole together.
constexpr float kNativeTop = PageStyle::Margin + kQuestionHeight + PageStyle::Spacing;
// Two buttons, two outer margins and one gap fill the panel's width. If the margin were 40 and the
// gap 20, each button would be (960 - 80 - 20) / 2 = 430 wide.
constexpr float kButtonWidth =
    (DialogueBoxTemplate::PanelWidth - 2 * PageStyle::Margin - PageStyle::Spacing) / 2;
// The part of the popup left uncovered around the box's own ad, so that the box's covers never
// touch it (they cover the ads of the page below everywhere else).
constexpr float kCoverGap = 8;

// One strip of the background, placed by CoversAroundTheAd.
engine::scene::RectTransform& CoverStrip(const char* name, SceneObject& background) {
    SceneObject& strip = SceneObject::Create(name, &background);
    engine::scene::RectTransform& transform = strip.Transform();
    transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    transform.SetPivot({0.5f, 0.5f});
    message_box::NativeAdCover::Make(strip);
    return transform;
}

// The whole popup but a frame around the box's ad, in four strips (above, below, left, right),
// kept around the ad wherever the panel stands and however it is scaled to fit the window.
class CoversAroundTheAd : public engine::scene::Component {
public:
    engine::scene::RectTransform* above = nullptr;
    engine::scene::RectTransform* below = nullptr;
    engine::scene::RectTransform* left = nullptr;
    engine::scene::RectTransform* right = nullptr;
    engine::scene::ObjectRef<engine::scene::SceneObject> ad;

    // Where the ad stands now; again after every frame.
    void Place() {
        engine::scene::SceneObject* native = ad.Get();
        if (native == nullptr || above == nullptr) {
            return;
        }
        const Rect world = Transform().WorldRect();
        const Rect local = Transform().Rect();
        const Rect adWorld = native->Transform().WorldRect();
        if (world.width <= 0 || world.height <= 0 || (adWorld == _placedFor && world == _within)) {
            return;
        }
        _placedFor = adWorld;
        _within = world;
        // The ad's rectangle in this object's units, from its centre.
        const float unitsX = local.width / world.width;
        const float unitsY = local.height / world.height;
        const float holeLeft = (adWorld.x - world.Center().x) * unitsX - kCoverGap;
        const float holeRight = (adWorld.XMax() - world.Center().x) * unitsX + kCoverGap;
        const float holeBottom = (adWorld.y - world.Center().y) * unitsY - kCoverGap;
        const float holeTop = (adWorld.YMax() - world.Center().y) * unitsY + kCoverGap;
        const float halfWidth = local.width / 2;
        const float halfHeight = local.height / 2;
        Span(*above, -halfWidth, holeTop, halfWidth, halfHeight);
        Span(*below, -halfWidth, -halfHeight, halfWidth, holeBottom);
        Span(*left, -halfWidth, holeBottom, holeLeft, holeTop);
        Span(*right, holeRight, holeBottom, halfWidth, holeTop);
    }

protected:
    void LateUpdate() override { Place(); }

private:
    // From the centre: the strip's lower-left and upper-right corners.
    static void Span(engine::scene::RectTransform& strip, float x0, float y0, float x1, float y1) {
        strip.SetOffsetMin({x0, y0});
        strip.SetOffsetMax({std::max(x0, x1), std::max(y0, y1)});
    }

    Rect _placedFor;
    Rect _within;
};

ui::Button& BackgroundButton(SceneObject& root) {
    SceneObject& object = SceneObject::Create("BackgroundButton", &root);
    PageElementFactory::Stretch(object);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetColor(engine::math::Color::Clear());
    ui::Button& button = object.AddComponent<ui::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

void CoverAllButTheAd(SceneObject& background, SceneObject& ad) {
    engine::scene::RectTransform& above = CoverStrip("CoverAbove", background);
    engine::scene::RectTransform& below = CoverStrip("CoverBelow", background);
    engine::scene::RectTransform& left = CoverStrip("CoverLeft", background);
    engine::scene::RectTransform& right = CoverStrip("CoverRight", background);
    auto& covers = background.AddComponent<CoversAroundTheAd>();
    covers.above = &above;
    covers.below = &below;
    covers.left = &left;
    covers.right = &right;
    covers.ad = &ad;
    covers.Place();
}

SceneObject& CentredPanel(SceneObject& root) {
    ui::Image& panel = PageElementFactory::Panel("DialogueBoxPanel", root, PageStyle::Panel);
    engine::scene::RectTransform& box = panel.Transform();
    // Anchors and pivot in the middle put the panel's centre on the popup's centre.
    // NativeRectFromCentre depends on that: a shifted panel would carry the ad away from the hole.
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
    // Above the banner and inside the window's safe area, scaled down whole on a short or
    // landscape window, so that the answers are never under the banner.
    SceneObject& zone = PageElementFactory::PanelZone(root);
    SceneObject& panel = CentredPanel(zone);
    PageElementFactory::FitPanel(panel);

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
    CoverAllButTheAd(background.Object(), native.Object());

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
