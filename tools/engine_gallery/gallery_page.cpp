/*
 * Builds a scrolling page of interface widgets under one canvas, wires them to each other and
 * returns the canvas object. Build makes the TapEffect before the sections, as the sound toggle
 * and the particle system are both attached to it, then fills the scroll view's content in the
 * order shown, then adds the fixed header. The widgets' callbacks hold ObjectRefs and test them
 * before use, and the language dropdown is handed back so that Build can make it drive a text
 * created later. The particles come last and are drawn by the UI renderer at the canvas's sorting
 * order.
 */
#include "tools/engine_gallery/gallery_page.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/vertical_layout_group.h"
#include "tools/engine_gallery/gallery_style.h"
#include "tools/engine_gallery/gallery_texts.h"
#include "tools/engine_gallery/link_click_handler.h"
#include "tools/engine_gallery/spinner_rotation.h"
#include "tools/engine_gallery/tap_effect.h"
#include "tools/engine_gallery/widget_factory.h"

// Sections of the page, top to bottom:
//   1. buttons        4. long text with a link     7. vertical scroll view
//   2. toggle, slider 5. panel, fill bar, spinner  8. particles on tap (whole page)
//   3. languages      6. horizontal scroll view

namespace tools::engine_gallery {

namespace {

using engine::math::Color;
using engine::math::Rect;
using engine::scene::ObjectRef;
using engine::scene::SceneObject;
namespace ui = engine::ui;

// Used both for the header's height and for the gap above the scroll view; the two must agree or
// they would overlap or part.
constexpr float kHeaderHeight = 150;
constexpr float kWidth = 1000;  // the page's inner width: 1080 less the margins

// Lays the row out by hand within kWidth: FromTopLeft takes x, y down from the top, width and
// height, so the last button runs from 740 to 740 + 260 = 1000.
void BuildButtons(WidgetFactory& make, SceneObject& page) {
    SceneObject& section = make.Section("Buttons", page, 210);
    make.Heading(section, "Buttons");
    ui::Button& button = make.Button("DemoButton", section, "Tap me");
    WidgetFactory::FromTopLeft(button.Object(), {0, 88, 420, GalleryStyle::ControlHeight});
    ui::Text& count = make.Label("ClickCount", section, "Clicks: 0", GalleryStyle::BodySize);
    WidgetFactory::FromTopLeft(count.Object(), {460, 88, 260, GalleryStyle::ControlHeight});
    ObjectRef<ui::Text> countRef = &count;
    // The count sits on the heap because a lambda's captures are read-only by default and it must
    // outlive this function; copies of the listener share it.
    auto clicks = std::make_shared<int>(0);
    button.AddListener([countRef, clicks] {
        if (countRef) {
            countRef->SetText("Clicks: " + std::to_string(++*clicks));
        }
    });
    ui::Button& disabled = make.Button("DisabledButton", section, "Disabled");
    WidgetFactory::FromTopLeft(disabled.Object(), {740, 88, 260, GalleryStyle::ControlHeight});
    disabled.SetIsInteractable(false);
}

void BuildControls(WidgetFactory& make, SceneObject& page, ObjectRef<TapEffect> taps) {
    SceneObject& section = make.Section("Controls", page, 330);
    make.Heading(section, "Toggle and slider: sound, volume");
    ui::Toggle& toggle = make.Toggle("DemoToggle", section, "Tap sounds");
    WidgetFactory::FromTopLeft(toggle.Object(), {0, 88, 560, GalleryStyle::ControlHeight});
    // Set before subscribing, so the handler below does not run for it: the label is created with
    // a matching "On", and taps->isSoundOn keeps the value it already has.
    toggle.SetIsOn(true);
    ui::Text& state = make.Label("ToggleState", section, "On", GalleryStyle::BodySize);
    state.SetColor(GalleryStyle::MutedText);
    WidgetFactory::FromTopLeft(state.Object(), {600, 88, 300, GalleryStyle::ControlHeight});
    ObjectRef<ui::Text> stateRef = &state;
    toggle.OnValueChanged().Subscribe([stateRef, taps](bool isOn) {
        if (stateRef) {
            stateRef->SetText(isOn ? "On" : "Off");
        }
        if (taps) {
            taps->isSoundOn = isOn;
        }
    });

    ui::Slider& slider = make.Slider("DemoSlider", section);
    WidgetFactory::FromTopLeft(slider.Object(), {20, 240, 620, 44});
    ui::Text& value = make.Label("SliderValue", section, "0.50", GalleryStyle::BodySize);
    WidgetFactory::FromTopLeft(value.Object(), {680, 210, 300, 100});
    ObjectRef<ui::Text> valueRef = &value;
    slider.OnValueChanged().Subscribe([valueRef](float v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", v);
        if (valueRef) {
            valueRef->SetText(text);
        }
        engine::audio::AudioListener::SetVolume(v);
    });
    // Set after subscribing, unlike the toggle, so that a change notice from it reaches the
    // handler and sets the listener's volume too.
    slider.SetValue(0.5f);
}

// Guards both Samples and LongTexts but measures only Samples, so LongTexts needs at least as many
// entries. The cast keeps the comparison signed, and the first test turns away negative indexes.
bool IsLanguageIndex(int index) {
    return index >= 0 && index < static_cast<int>(GalleryTexts::Samples.size());
}

ui::Dropdown& BuildLanguages(WidgetFactory& make, SceneObject& page) {
    SceneObject& section = make.Section("Languages", page, 300);
    make.Heading(section, "Dropdown in four languages");
    ui::Dropdown& dropdown = make.Dropdown("LanguageDropdown", section, {});
    std::vector<ui::Dropdown::OptionData> options;
    // FlagSprites is read with the same index and no check, so it must be at least as long as
    // LanguageNames.
    for (size_t i = 0; i < GalleryTexts::LanguageNames.size(); ++i) {
        options.push_back({std::string(GalleryTexts::LanguageNames[i]),
                           make.Sprite(std::string(GalleryTexts::FlagSprites[i]))});
    }
    dropdown.AddOptions(options);
    dropdown.RefreshShownValue();
    WidgetFactory::FromTopLeft(dropdown.Object(), {0, 88, 600, GalleryStyle::ControlHeight});
    ui::Text& sample = make.Label("LanguageSample", section, std::string(GalleryTexts::Samples[0]),
                                  GalleryStyle::BodySize);
    WidgetFactory::FromTopLeft(sample.Object(), {0, 210, kWidth, 80});
    ObjectRef<ui::Text> sampleRef = &sample;
    dropdown.OnValueChanged().Subscribe([sampleRef](int index) {
        if (sampleRef && IsLanguageIndex(index)) {
            sampleRef->SetText(std::string(GalleryTexts::Samples[index]));
        }
    });
    return dropdown;
}

// The section holds just the heading. The text goes straight on the page without a set height,
// since its length can change with the language; the result line under it is fixed at 80.
ui::Text& BuildLongText(WidgetFactory& make, SceneObject& page) {
    SceneObject& heading = make.Section("TextSection", page, 64);
    make.Heading(heading, "Wrapped text with a link");
    ui::Text& text = make.Label("LongText", page, std::string(GalleryTexts::LongTexts[0]),
                                GalleryStyle::BodySize, ui::TextAnchor::UpperLeft);
    text.SetIsRaycastTarget(true);  // its links take taps
    ui::Text& result = make.Label("LinkResult", page, "Tap the link above", GalleryStyle::BodySize);
    result.SetColor(GalleryStyle::MutedText);
    WidgetFactory::SetLayoutHeight(result.Object(), 80);
    ObjectRef<ui::Text> resultRef = &result;
    auto& links = text.Object().AddComponent<LinkClickHandler>();
    links.onLink = [resultRef](const std::string& id) {
        if (resultRef) {
            resultRef->SetText("Link tapped: " + id);
        }
    };
    return text;
}

void BuildPanels(WidgetFactory& make, SceneObject& page) {
    SceneObject& section = make.Section("Panels", page, 370);
    make.Heading(section, "Nine-slice panel, fill and spinner");
    ui::Image& panel = make.Panel("Panel", section, GalleryStyle::PanelLight);
    WidgetFactory::FromTopLeft(panel.Object(), {0, 88, 640, 270});
    ui::Text& caption = make.Label("PanelText", panel.Object(),
                                   "Corners keep their size while the panel stretches.",
                                   GalleryStyle::BodySize, ui::TextAnchor::UpperLeft);
    WidgetFactory::FromTopLeft(caption.Object(), {32, 28, 576, 140});
    ui::Image& track = make.Panel("FillTrack", panel.Object(), GalleryStyle::Panel);
    WidgetFactory::FromTopLeft(track.Object(), {32, 190, 576, 44});
    ui::Image& fill = make.Panel("FillBar", track.Object(), GalleryStyle::Accent);
    WidgetFactory::Stretch(fill.Object());
    // Panel's sprite is dropped so that the bar is a plain rectangle, then 0.65 of the track's 576
    // is filled, about 374.
    fill.SetSprite(nullptr);
    fill.SetType(ui::ImageType::Filled);
    fill.SetFillMethod(engine::render::FillMethod::Horizontal);
    fill.SetFillAmount(0.65f);

    SceneObject& spinner = SceneObject::Create("Spinner", &section);
    WidgetFactory::FromTopLeft(spinner, {730, 130, 180, 180});
    ui::Image& ring = spinner.AddComponent<ui::Image>();
    ring.SetSprite(make.Sprite("ring"));
    ring.SetColor(GalleryStyle::Accent);
    ring.SetType(ui::ImageType::Filled);
    ring.SetFillMethod(engine::render::FillMethod::Radial360);
    // A quarter is left open, without which the turning of an even ring could not be seen.
    ring.SetFillAmount(0.75f);
    // Turning about its centre: the pivot goes to the middle, the box stays where it was.
    spinner.Transform().SetPivot({0.5f, 0.5f});
    // Half of 180 is 90, so the centre lies 820 across and 220 down; y is negative because it runs
    // upwards here, while FromTopLeft measures down.
    spinner.Transform().SetAnchoredPosition({730 + 90, -(130 + 90)});
    spinner.AddComponent<SpinnerRotation>();
}

void BuildHorizontalScroll(WidgetFactory& make, SceneObject& page) {
    make.Heading(make.Section("HorizontalSection", page, 64), "Horizontal scroll view");
    ui::ScrollRect& scroll = make.ScrollView("HorizontalScroll", page, true);
    WidgetFactory::SetLayoutHeight(scroll.Object(), 240);
    SceneObject& content = scroll.Content()->Object();
    for (int i = 0; i < 12; ++i) {
        // Runs from 0 on the first tile to 1 on the twelfth, so 11 must stay one less than the
        // loop's count. The colour goes from (0.24, 0.48, 1.0) to (0.74, 0.28, 0.55).
        float t = static_cast<float>(i) / 11;
        Color color{0.24f + 0.5f * t, 0.48f - 0.2f * t, 1.0f - 0.45f * t, 1};
        ui::Image& tile = make.Panel("Tile" + std::to_string(i + 1), content, color);
        // Twelve tiles of 200 want 2400, far more than the page's width, so there is something to
        // scroll.
        tile.Object().AddComponent<ui::LayoutElement>().SetPreferredWidth(200);
        ui::Text& number = make.Label("Number", tile.Object(), std::to_string(i + 1),
                                      GalleryStyle::HeadingSize, ui::TextAnchor::MiddleCenter);
        WidgetFactory::Stretch(number.Object());
    }
}

void BuildVerticalScroll(WidgetFactory& make, SceneObject& page) {
    make.Heading(make.Section("VerticalSection", page, 64), "Vertical scroll view");
    ui::ScrollRect& scroll = make.ScrollView("VerticalScroll", page, false);
    WidgetFactory::SetLayoutHeight(scroll.Object(), 560);
    SceneObject& content = scroll.Content()->Object();
    // Twenty rows of 96 come to 1920 against a view of 560, so the list scrolls inside the page,
    // which scrolls the same way.
    for (int i = 0; i < 20; ++i) {
        ui::Image& row = make.Panel("Row" + std::to_string(i + 1), content,
                                    i % 2 == 0 ? GalleryStyle::PanelLight : GalleryStyle::Panel);
        WidgetFactory::SetLayoutHeight(row.Object(), 96);
        ui::Text& label = make.Label("Label", row.Object(), "Row " + std::to_string(i + 1),
                                     GalleryStyle::BodySize);
        WidgetFactory::Stretch(label.Object(), 24);
    }
}

// The particle system sits under the root canvas (world space = screen pixels) and is drawn
// right after the canvases of the gallery's order, above the page and below option lists.
void BuildParticles(WidgetFactory& make, SceneObject& root, int sortingOrder, TapEffect& taps) {
    SceneObject& object = SceneObject::Create("TapParticles", &root);
    auto& particles = object.AddComponent<engine::particles::ParticleSystem>();
    particles.sprite = make.Sprite("particle_dot");
    particles.startColor = Color{0.55f, 0.72f, 1.0f, 1};
    // Alpha falls to 0, so a particle fades out rather than vanishing at once.
    particles.endColor = Color{0.24f, 0.48f, 1.0f, 0};
    taps.particles = &particles;
    engine::particles::ParticleRenderer& renderer = engine::particles::ParticleRenderer::Instance();
    // Automatic drawing is off because the drawer added below calls DrawAll itself, at a chosen
    // place in the order.
    renderer.SetAutomatic(false);
    ui::UIRenderer::Instance().AddDrawer(sortingOrder, [](engine::render::Renderer& target) {
        engine::particles::ParticleRenderer::Instance().DrawAll(target);
    });
}

SceneObject& BuildPageScroll(WidgetFactory& make, SceneObject& root) {
    ui::ScrollRect& scroll = make.ScrollView("Page", root, false);
    // Used without a null test: ScrollView has to put an Image on its object and, for the code
    // below, a VerticalLayoutGroup on its content.
    scroll.Object().GetComponent<ui::Image>()->SetColor(GalleryStyle::Background);
    engine::scene::RectTransform& frame = scroll.Transform();
    frame.SetAnchors({0, 0}, {1, 1});
    frame.SetOffsetMin({0, 0});
    // The frame fills the root except for the top 150, kept for the header.
    frame.SetOffsetMax({0, -kHeaderHeight});
    SceneObject& content = scroll.Content()->Object();
    auto* group = content.GetComponent<ui::VerticalLayoutGroup>();
    float margin = GalleryStyle::Margin;
    group->SetPadding({margin, margin, margin, margin * 3});
    group->SetSpacing(36);
    return content;
}

}  // namespace

SceneObject& GalleryPage::Build(const engine::render::SpriteLibrary& sprites,
                                engine::audio::AudioClipPtr tapSound) {
    // Lives only for this call, so callbacks must not capture it.
    WidgetFactory make(sprites);
    SceneObject& root = SceneObject::Create("GalleryCanvas");
    ui::Canvas& canvas = root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasScaler>();
    root.AddComponent<ui::Image>().SetColor(GalleryStyle::Background);
    // Its sound clip is set here, its sound switch is wired by BuildControls and its particle
    // system comes from BuildParticles.
    TapEffect& taps = root.AddComponent<TapEffect>();
    taps.tapSound = std::move(tapSound);

    SceneObject& page = BuildPageScroll(make, root);
    BuildButtons(make, page);
    BuildControls(make, page, &taps);
    ui::Dropdown& languages = BuildLanguages(make, page);
    ObjectRef<ui::Text> longText = &BuildLongText(make, page);
    // The dropdown now has two handlers, this one and the sample's; each checks the index for
    // itself.
    languages.OnValueChanged().Subscribe([longText](int index) {
        if (longText && IsLanguageIndex(index)) {
            longText->SetText(std::string(GalleryTexts::LongTexts[index]));
        }
    });
    BuildPanels(make, page);
    BuildHorizontalScroll(make, page);
    BuildVerticalScroll(make, page);
    ui::Text& footer = make.Label("Footer", page, "Tap anywhere for particles.",
                                  GalleryStyle::BodySize, ui::TextAnchor::MiddleCenter);
    footer.SetColor(GalleryStyle::MutedText);
    WidgetFactory::SetLayoutHeight(footer.Object(), 100);

    ui::Image& header = make.Panel("Header", root, GalleryStyle::Panel);
    header.SetSprite(nullptr);
    engine::scene::RectTransform& bar = header.Transform();
    // Anchored to the whole top edge with the pivot on it: a width delta of 0 means as wide as the
    // root, and the bar hangs 150 down.
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetAnchoredPosition({0, 0});
    bar.SetSizeDelta({0, kHeaderHeight});
    ui::Text& title = make.Label("Title", header.Object(), "<b>Engine gallery</b>",
                                 GalleryStyle::HeadingSize + 8, ui::TextAnchor::MiddleLeft);
    WidgetFactory::Stretch(title.Object(), GalleryStyle::Margin);

    BuildParticles(make, root, canvas.SortingOrder(), taps);
    return root;
}

}  // namespace tools::engine_gallery
