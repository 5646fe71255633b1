/*
 * Builds the main menu's object tree in one pass and returns its root. A fixed header sits on the
 * root, and the rows go into a scrolling body, each placed by a distance from the body's top that
 * is worked out from the row above it. Once the widgets exist, pointers to those the page must
 * react to go to the elements container on the root, together with the option texts. The language
 * and appearance dropdowns are not passed on, because components on their own objects serve them.
 */
#include "pages/main_menu/main_menu_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "effects/audio_toggle_button_template.h"
#include "localization/language_text_dropdown.h"
#include "pages/main_menu/appearance_dropdown.h"
#include "pages/main_menu/main_menu_page_elements_container.h"
#include "widgets/page_body_fitter.h"
#include "widgets/page_style.h"

namespace pages::main_menu {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

// Rows from the top of the page's body, below the header; the whole menu fits an upright
// phone's 1560 units between the header and the banner strip.
constexpr float kSubtitleTop = 32;
// Each top is derived from the one before, so a change to one height or gap moves every row below
// it. The subtitle band is 120 high and ends at 32 + 120 = 152, which leaves 24 free before this
// row at 176.
constexpr float kAddonsTop = kSubtitleTop + 144;
constexpr float kAddonsHeight = 176;
constexpr float kDownloadsTop = kAddonsTop + kAddonsHeight + 24;
constexpr float kInstructionHeadingTop = kDownloadsTop + PageStyle::ControlHeight + 32;
constexpr float kInstructionTop = kInstructionHeadingTop + 72;
constexpr float kLanguageHeadingTop = kInstructionTop + PageStyle::ControlHeight + 32;
constexpr float kLanguageTop = kLanguageHeadingTop + 72;
constexpr float kAppearanceHeadingTop = kLanguageTop + PageStyle::ControlHeight + 32;
constexpr float kAppearanceTop = kAppearanceHeadingTop + 72;
constexpr float kPrivacyTop = kAppearanceTop + PageStyle::ControlHeight + 32;
// Written out, this is 736 plus five control heights: downloads, instruction, language, appearance
// and privacy. Build also takes the body's minimum height from it, so a new row has to enter this
// chain and not just be placed beside it.
constexpr float kSoundTop = kPrivacyTop + PageStyle::ControlHeight + 16;

// The name serves both as the object's name and as the key of its text, so renaming a heading here
// also needs the key renamed in the page's texts.
ui::Text& Heading(SceneObject& body, const char* name, const app::PageTexts& texts, float top) {
    ui::Text& heading =
        PageElementFactory::LocalizedLabel(name, body, texts.Texts(name), PageStyle::HeadingSize);
    heading.SetColor(PageStyle::MutedText);
    PageElementFactory::TopBand(heading.Object(), top, 72, PageStyle::Margin);
    return heading;
}

// The left or right half of a band, the margins kept outside and half the spacing between.
void HalfBand(SceneObject& object, float top, float height, bool isRight) {
    engine::scene::RectTransform& transform = object.Transform();
    // Both anchors lie on the parent's top edge and span one half of its width, so the half
    // follows the window's width while the height stays fixed.
    transform.SetAnchors({isRight ? 0.5f : 0, 1}, {isRight ? 1 : 0.5f, 1});
    transform.SetPivot({0.5f, 1});
    // The outer side gives up a margin and the inner side half a spacing, so the centre moves by
    // half their difference. With a margin of 40, a spacing of 20 and a parent 1000 wide, the
    // shift is 15 and the width 500 - 50 = 450: the left half covers 40 to 490, the right one 510
    // to 960.
    const float shift = (PageStyle::Margin - PageStyle::Spacing / 2) / 2;
    transform.SetAnchoredPosition({isRight ? -shift : shift, -top});
    transform.SetSizeDelta({-(PageStyle::Margin + PageStyle::Spacing / 2), height});
}

// Text size and theme side by side, each under its heading.
void AppearanceRow(SceneObject& body, const app::PageTexts& texts) {
    struct Half {
        const char* heading;
        const char* dropdown;
        AppearanceDropdown::Kind kind;
    };
    for (const Half& half :
         {Half{"TextSizeHeading", "TextSizeDropdown", AppearanceDropdown::Kind::TextSize},
          Half{"ThemeHeading", "ThemeDropdown", AppearanceDropdown::Kind::Theme}}) {
        // The side comes from the kind, not from the order of the list: the theme goes right, the
        // text size left.
        const bool isRight = half.kind == AppearanceDropdown::Kind::Theme;
        ui::Text& heading = Heading(body, half.heading, texts, kAppearanceHeadingTop);
        // Heading has already laid the label over the full width; this replaces those anchors,
        // position and size, so it must come after that call.
        HalfBand(heading.Object(), kAppearanceHeadingTop, 72, isRight);
        // Half a row is narrow for a long heading at a large text size: it gets smaller
        // instead of wrapping onto the control below.
        heading.SetIsWrapping(false);
        heading.SetIsAutoSize(true);
        heading.SetAutoSizeRange(PageStyle::SmallSize, PageStyle::HeadingSize);
        // Created without a caption text of its own; the component added below is given the kind
        // and the option texts.
        ui::Dropdown& dropdown = PageElementFactory::Dropdown(half.dropdown, body, {});
        HalfBand(dropdown.Object(), kAppearanceTop, PageStyle::ControlHeight, isRight);
        dropdown.Object().AddComponent<AppearanceDropdown>(
            half.kind, std::vector<AppearanceDropdown::Texts>{texts.Texts("DarkThemeOption"),
                                                              texts.Texts("LightThemeOption")});
    }
}

}  // namespace

// Expects the factory's parts to be there: a "Caption" child with a text on the addons button and
// a PageBodyFitter on the scrolling body are both used without a null check.
SceneObject& MainMenuPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("main_menu");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "MainMenuPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    PageElementFactory::Header(root, texts.Texts("Title"), /*isWithBackButton=*/false);
    // Drawn up for an upright phone; a shorter window scrolls the rows under the header.
    SceneObject& body = PageElementFactory::ScrollingBody(root, PageStyle::HeaderHeight, 0);

    ui::Text& subtitle = PageElementFactory::LocalizedLabel(
        "Subtitle", body, texts.Texts("Subtitle"), PageStyle::BodySize);
    subtitle.SetColor(PageStyle::MutedText);
    PageElementFactory::TopBand(subtitle.Object(), kSubtitleTop, 120, PageStyle::Margin);

    ui::Button& toAddons =
        PageElementFactory::Button("ToAddonsButton", body, texts.Texts("ToAddonsButton"));
    PageElementFactory::TopBand(toAddons.Object(), kAddonsTop, kAddonsHeight, PageStyle::Margin);
    // The addons row is 176 high, so its caption takes the title size in place of the one the
    // factory gave it.
    toAddons.Object().Find("Caption")->GetComponent<ui::Text>()->SetFontSize(PageStyle::TitleSize);

    ui::Button& toDownloads = PageElementFactory::Button(
        "ToDownloadsButton", body, texts.Texts("ToDownloadsButton"), /*isAccent=*/false);
    PageElementFactory::TopBand(toDownloads.Object(), kDownloadsTop, PageStyle::ControlHeight,
                                PageStyle::Margin);

    Heading(body, "InstructionHeading", texts, kInstructionHeadingTop);
    ui::Dropdown& instructions = PageElementFactory::Dropdown(
        "InstructionDropdown", body, texts.Texts("InstructionPlaceholder"));
    PageElementFactory::TopBand(instructions.Object(), kInstructionTop, PageStyle::ControlHeight,
                                PageStyle::Margin);

    Heading(body, "LanguageHeading", texts, kLanguageHeadingTop);
    ui::Dropdown& languages = PageElementFactory::Dropdown("LanguageDropdown", body, {});
    PageElementFactory::TopBand(languages.Object(), kLanguageTop, PageStyle::ControlHeight,
                                PageStyle::Margin);
    languages.Object().AddComponent<localization::LanguageTextDropdown>();
    AppearanceRow(body, texts);

    ui::Button& toPrivacy = PageElementFactory::Button(
        "ToPrivacyPolicyButton", body, texts.Texts("ToPrivacyPolicyButton"), /*isAccent=*/false);
    PageElementFactory::TopBand(toPrivacy.Object(), kPrivacyTop, PageStyle::ControlHeight,
                                PageStyle::Margin);

    // The mute switch keeps its own size, centred under the privacy button.
    SceneObject& sound = effects::AudioToggleButtonTemplate::Build(&body);
    engine::scene::RectTransform& soundBox = sound.Transform();
    // Read before the anchors change, because a size delta is measured against the anchors. With
    // both anchors on one point it is the plain size, so writing it back below keeps the switch as
    // its template made it.
    engine::math::Vector2 soundSize = soundBox.SizeDelta();
    soundBox.SetAnchors({0.5f, 1}, {0.5f, 1});
    soundBox.SetPivot({0.5f, 1});
    soundBox.SetAnchoredPosition({0, -kSoundTop});
    soundBox.SetSizeDelta(soundSize);
    // The height the rows need: the top of the last one, its real height and a margin below. It
    // uses the size read above, so a taller switch lengthens the body by itself.
    body.GetComponent<widgets::PageBodyFitter>()->minimumHeight =
        kSoundTop + soundSize.y + PageStyle::Margin;

    // These are plain pointers into the tree built above, so the container is added only after the
    // widgets exist.
    MainMenuPageElementsContainer::Elements elements;
    elements.toAddonsButton = &toAddons;
    elements.toDownloadsButton = &toDownloads;
    elements.instructionDropdown = &instructions;
    elements.toPrivacyPolicyButton = &toPrivacy;
    elements.addonButtonText = texts.Texts("AddonOption");
    elements.worldButtonText = texts.Texts("WorldOption");
    elements.skinsButtonText = texts.Texts("SkinsOption");
    elements.shadersButtonText = texts.Texts("ShadersOption");
    auto& container = root.AddComponent<MainMenuPageElementsContainer>(std::move(elements));
    // The menu is the bottom of the app: the back key leaves it where it is, and no ad follows.
    container.isHideByEscape = false;
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::main_menu
