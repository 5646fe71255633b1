#include "pages/open_mod/open_mod_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "pages/open_mod/open_mod_page_elements_container.h"
#include "widgets/page_style.h"

namespace pages::open_mod {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Rows from the top of the page's body, below the header.
constexpr float kNameTop = 100;
constexpr float kNameHeight = 120;
constexpr float kResultTop = 240;
constexpr float kResultHeight = 200;
constexpr float kBarTop = kResultTop + kResultHeight + 48;
constexpr float kBarHeight = 40;
constexpr float kPercentsWidth = 160;
constexpr float kProgressTop = kBarTop + kBarHeight + 16;
constexpr float kProgressHeight = 80;
constexpr float kOpenTop = kBarTop + kBarHeight + 160;
constexpr float kOpenHeight = 180;
constexpr float kReloadTop = kOpenTop + kOpenHeight + PageStyle::Spacing;
constexpr float kRateTop = kReloadTop + PageStyle::ControlHeight + 160;
constexpr float kBodyMinimumHeight = kRateTop + PageStyle::ControlHeight + PageStyle::Margin;

NativeMessageBoxLocalizedMessages MessageTexts(const app::PageTexts& texts) {
    NativeMessageBoxLocalizedMessages messages;
    messages.diskIsFullMessageBoxLocalizedStrings = texts.Texts("DiskIsFullMessage");
    messages.noAccsesMessageBoxLocalizedStrings = texts.Texts("NoAccessMessage");
    messages.internalErrorMessageBoxLocalizedStrings = texts.Texts("InternalErrorMessage");
    messages.connectionErrorMessageBoxLocalizedStrings = texts.Texts("ConnectionErrorMessage");
    messages.unknownErrorMessageBoxLocalizedStrings = texts.Texts("UnknownErrorMessage");
    messages.damagedDownloadMessageBoxLocalizedStrings = texts.Texts("DamagedDownloadMessage");
    messages.fileDeletedOrMovedMessageBoxLocalizedStrings =
        texts.Texts("FileDeletedOrMovedMessage");
    messages.mineNotInstallMessageBoxLocalizedStrings = texts.Texts("GameNotInstalledMessage");
    return messages;
}

ui::Text* PercentsLabel(SceneObject& body) {
    ui::Text& label = PageElementFactory::Label("LoadingBarPercentsText", body, "",
                                                PageStyle::BodySize, ui::TextAnchor::MiddleRight);
    // At the right end of the bar's row, however wide the page is.
    engine::scene::RectTransform& box = label.Transform();
    box.SetAnchors({1, 1}, {1, 1});
    box.SetPivot({1, 1});
    box.SetAnchoredPosition({-PageStyle::Margin, -(kBarTop - 20)});
    box.SetSizeDelta({kPercentsWidth, kBarHeight + 40});
    return &label;
}

}  // namespace

SceneObject& OpenModPageTemplate::Build(SceneObject* parent) {
    return BuildWith(parent, /*isWithPercentsText=*/false);
}

SceneObject& OpenModPageTemplate::BuildWithPercentsText(SceneObject* parent) {
    return BuildWith(parent, /*isWithPercentsText=*/true);
}

SceneObject& OpenModPageTemplate::BuildWith(SceneObject* parent, bool isWithPercentsText) {
    const app::PageTexts& texts = app::PageTexts::Packaged("open_mod");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "OpenModPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    SceneObject& header =
        PageElementFactory::Header(root, texts.Texts("Title"), /*isWithBackButton=*/true);
    SceneObject& body =
        PageElementFactory::ScrollingBody(root, PageStyle::HeaderHeight, kBodyMinimumHeight);

    ui::Text& name = PageElementFactory::Label("ItemNameText", body, "", PageStyle::HeadingSize,
                                               ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(name.Object(), kNameTop, kNameHeight, PageStyle::Margin);
    auto& nameText = name.Object().AddComponent<localization::TextLocalization>();

    ui::Text& result = PageElementFactory::Label("ResultText", body, "", PageStyle::HeadingSize,
                                                 ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(result.Object(), kResultTop, kResultHeight, PageStyle::Margin);
    auto& resultText = result.Object().AddComponent<localization::TextLocalization>();

    ui::Slider& bar = PageElementFactory::ProgressBar("LoadingBar", body);
    PageElementFactory::TopBand(bar.Object(), kBarTop, kBarHeight, PageStyle::Margin);
    if (isWithPercentsText) {
        // The label takes the bar's right end.
        engine::math::Vector2 right = bar.Transform().OffsetMax();
        bar.Transform().SetOffsetMax({right.x - kPercentsWidth - PageStyle::Spacing, right.y});
    }

    ui::Text& progress = PageElementFactory::Label("ProgressText", body, "", PageStyle::BodySize,
                                                   ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(progress.Object(), kProgressTop, kProgressHeight,
                                PageStyle::Margin);
    auto& progressText = progress.Object().AddComponent<localization::TextLocalization>();

    ui::Button& open =
        PageElementFactory::Button("OpenAddonButton", body, texts.Texts("OpenAddonButton"));
    PageElementFactory::TopBand(open.Object(), kOpenTop, kOpenHeight, PageStyle::Margin);
    open.SetIsInteractable(false);
    ui::Button& reload = PageElementFactory::Button(
        "ReloadButton", body, texts.Texts("ReloadButton"), /*isAccent=*/false);
    PageElementFactory::TopBand(reload.Object(), kReloadTop, PageStyle::ControlHeight,
                                PageStyle::Margin);
    // In the reload button's row: only one of the two is shown at a time.
    ui::Button& cancel = PageElementFactory::Button(
        "CancelButton", body, texts.Texts("CancelButton"), /*isAccent=*/false);
    PageElementFactory::TopBand(cancel.Object(), kReloadTop, PageStyle::ControlHeight,
                                PageStyle::Margin);
    cancel.Object().SetActive(false);
    ui::Button& rate = PageElementFactory::Button("RateUsButton", body, texts.Texts("RateUsButton"),
                                                  /*isAccent=*/false);
    PageElementFactory::TopBand(rate.Object(), kRateTop, PageStyle::ControlHeight,
                                PageStyle::Margin);

    OpenModPageElementsContainer::Elements elements;
    elements.backButton = header.FindDeep("BackButton")->GetComponent<ui::Button>();
    elements.reloadButton = &reload;
    elements.openAddonButton = &open;
    elements.rateUsButton = &rate;
    elements.loadingBarSlider = &bar;
    elements.loadingBarPercentsText = isWithPercentsText ? PercentsLabel(body) : nullptr;
    elements.resultText = &resultText;
    elements.cancelButton = &cancel;
    elements.itemNameText = &nameText;
    elements.progressText = &progressText;
    elements.sizeOfLocalizedText = texts.Texts("SizeOfText");
    elements.sizeOfKilobytesText = texts.Texts("SizeOfTextKilobytes");
    elements.waitLocalizedText = texts.Texts("WaitText");
    elements.successLoadingLocalizedText = texts.Texts("SuccessText");
    elements.unsuccessLoadingLocalizedText = texts.Texts("UnsuccessText");
    elements.messageBoxLocalizedMessages = MessageTexts(texts);
    root.AddComponent<OpenModPageElementsContainer>(std::move(elements));
    return root;
}

}  // namespace pages::open_mod
