/*
 * Builds the page's object tree in code and returns its root: a full-screen root under the
 * caller's parent, a scrolling body inside it, and a fixed-height column centred in that body.
 * Build places each part by its distance from the column's top, then passes pointers to the
 * loading caption, failure caption, bar and button to the elements container it adds to the root.
 * The failure caption and the button start inactive, so the page opens in its loading state.
 */
#include "pages/start_loading/start_loading_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/slider.h"
#include "pages/start_loading/loading_bar.h"
#include "pages/start_loading/start_loading_page_elements_container.h"
#include "widgets/page_style.h"

namespace pages::start_loading {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Top to bottom in a column at the middle of the page: title, spinner, caption (loading or
// failed), bar, restart button.
constexpr float kTitleTop = 0;
constexpr float kSpinnerTop = 200;
constexpr float kSpinnerSize = 160;
constexpr float kCaptionTop = 400;
constexpr float kBarTop = 540;
constexpr float kButtonTop = 640;
// The button is the lowest part, so its bottom edge sets the column's height; a part added below
// it must take over this sum.
constexpr float kColumnHeight = kButtonTop + PageStyle::ControlHeight;
constexpr float kBodyMinimumHeight = kColumnHeight + 2 * PageStyle::Margin;

}  // namespace

SceneObject& StartLoadingPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("start_loading");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "StartLoadingPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    SceneObject& page = PageElementFactory::ScrollingBody(root, 0, kBodyMinimumHeight);
    SceneObject& body = SceneObject::Create("Column", &page);
    engine::scene::RectTransform& column = body.Transform();
    // The anchors span the body's width but meet at half its height, so a size delta of 0 means
    // full width while kColumnHeight is the height itself.
    column.SetAnchors({0, 0.5f}, {1, 0.5f});
    column.SetPivot({0.5f, 0.5f});
    column.SetAnchoredPosition({0, 0});
    column.SetSizeDelta({0, kColumnHeight});

    ui::Text& title = PageElementFactory::LocalizedLabel(
        "Title", body, texts.Texts("Title"), PageStyle::TitleSize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(title.Object(), kTitleTop, 120, PageStyle::Margin);

    ui::Text& loading =
        PageElementFactory::LocalizedLabel("LoadingText", body, texts.Texts("LoadingText"),
                                           PageStyle::BodySize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(loading.Object(), kCaptionTop, 100, PageStyle::Margin);
    // The spinner belongs to the loading caption: both go when the load ends.
    SceneObject& spinner =
        PageElementFactory::Spinner("LoadingSpinner", loading.Object(), kSpinnerSize);
    spinner.Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    spinner.Transform().SetPivot({0.5f, 0.5f});
    // Measured upwards from the caption's top edge to the spinner's centre: 400 - 200 - 160 / 2 =
    // 120. The spinner so covers 200 to 360 in the column, although its parent is the caption.
    spinner.Transform().SetAnchoredPosition({0, kCaptionTop - kSpinnerTop - kSpinnerSize / 2});

    ui::Text& failed =
        PageElementFactory::LocalizedLabel("FailedText", body, texts.Texts("FailedText"),
                                           PageStyle::BodySize, ui::TextAnchor::MiddleCenter);
    failed.SetColor(PageStyle::Danger);
    // From 360 to 540: taller than the loading caption but with the same middle at 450, and ending
    // where the bar begins. The two captions overlap, so only one may be active at a time.
    PageElementFactory::TopBand(failed.Object(), kCaptionTop - 40, 180, PageStyle::Margin);
    failed.Object().SetActive(false);

    ui::Slider& slider = PageElementFactory::ProgressBar("LoadingBar", body);
    PageElementFactory::TopBand(slider.Object(), kBarTop, 32, PageStyle::Margin * 3);
    LoadingBar& bar = slider.Object().AddComponent<LoadingBar>();

    ui::Button& restart =
        PageElementFactory::Button("RestartButton", body, texts.Texts("RestartButton"));
    PageElementFactory::TopBand(restart.Object(), kButtonTop, PageStyle::ControlHeight,
                                PageStyle::Margin * 5);
    restart.Object().SetActive(false);

    StartLoadingPageElementsContainer::Elements elements;
    elements.loadingText = &loading.Object();
    elements.failedText = &failed.Object();
    elements.restartButton = &restart;
    elements.loadingBar = &bar;
    // The first entry is the text the failure caption was built with.
    elements.failedTexts = {texts.Texts("FailedText"), texts.Texts("FailedNoSpaceText"),
                            texts.Texts("FailedNoAccessText"), texts.Texts("FailedDamagedText")};
    auto& container = root.AddComponent<StartLoadingPageElementsContainer>(elements);
    // The first page of a run: the back key has nowhere to go.
    container.isHideByEscape = false;
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::start_loading
