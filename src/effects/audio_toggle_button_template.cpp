/*
 * Assembles the mute switch as a small object tree: a row with the panel and toggle, and an icon
 * and a label inside it. Build and Make both end in BuildRow and differ only in where the look
 * comes from. The children's rectangles are computed from look.size, so another size moves and
 * scales them with the row.
 */
#include "effects/audio_toggle_button_template.h"

#include <utility>

#include "effects/audio_toggle_button.h"
#include "effects/on_audio_mute_sprite_changer.h"
#include "effects/on_audio_mute_text_changer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/toggle.h"
#include "localization/text_localization.h"
#include "widgets/page_style.h"

namespace effects {

namespace {

using engine::scene::SceneObject;
using widgets::PageStyle;

constexpr float Padding = 24;

// A child against the row's left edge, centred vertically.
SceneObject& LeftChild(const char* name, SceneObject& row, float left, float width, float height) {
    // Both anchors sit on one point, so the size delta is the child's real size; with the pivot on
    // its left edge, the anchored x is the distance from the row's left edge.
    SceneObject& child = SceneObject::Create(name, &row);
    auto& transform = child.Transform();
    transform.SetAnchors({0, 0.5f}, {0, 0.5f});
    transform.SetPivot({0, 0.5f});
    transform.SetAnchoredPosition({left, 0});
    transform.SetSizeDelta({width, height});
    return child;
}

void BuildIcon(SceneObject& row, const AudioToggleButtonLook& look) {
    // At a row height of 128 this is 128 - 48 = 80, so the icon spans 24 to 104.
    const float size = look.size.y - 2 * Padding;
    SceneObject& icon = LeftChild("Icon", row, Padding, size, size);
    auto& image = icon.AddComponent<engine::ui::Image>();
    image.SetColor(PageStyle::AccentText);
    image.SetIsPreserveAspect(true);
    image.SetIsRaycastTarget(false);
    auto& changer = icon.AddComponent<OnAudioMuteSpriteChanger>();
    changer.volumeOn = look.volumeOn;
    changer.volumeOff = look.volumeOff;
}

void BuildLabel(SceneObject& row, const AudioToggleButtonLook& look) {
    // Starts one row height in, past the icon's square cell. For 560 by 128 the label begins at
    // 128 and is 560 - 128 - 24 = 408 wide, ending 24 before the right edge.
    const float left = look.size.y;
    SceneObject& label =
        LeftChild("Label", row, left, look.size.x - left - Padding, look.size.y - 2 * Padding);
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetColor(PageStyle::Text);
    text.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text.SetFontSize(PageStyle::BodySize);
    // Auto-size keeps the longest language on one line and the rectangle as it is.
    text.SetIsAutoSize(true);
    text.SetAutoSizeRange(PageStyle::SmallSize * 0.75f, PageStyle::BodySize);
    // Like the icon, the label takes no taps, which leaves them to the panel behind it.
    text.SetIsRaycastTarget(false);
    label.AddComponent<localization::TextLocalization>(look.volumeOnTexts);
    auto& changer = label.AddComponent<OnAudioMuteTextChanger>();
    changer.volumeOn = look.volumeOnTexts;
    changer.volumeOff = look.volumeOffTexts;
}

SceneObject& BuildRow(SceneObject* parent, const AudioToggleButtonLook& look) {
    SceneObject& row = SceneObject::Create(AudioToggleButtonTemplate::RootName, parent);
    row.Transform().SetSizeDelta(look.size);
    auto& panel = row.AddComponent<engine::ui::Image>();
    panel.SetSprite(look.background);
    // Nine-slice drawing needs a sprite, so a null background falls back to a plain coloured
    // rectangle.
    panel.SetType(look.background ? engine::ui::ImageType::Sliced : engine::ui::ImageType::Simple);
    panel.SetColor(PageStyle::PanelLight);
    auto& toggle = row.AddComponent<engine::ui::Toggle>();
    toggle.SetTargetGraphic(&panel);
    toggle.SetColors(PageStyle::PanelTints);
    row.AddComponent<AudioToggleButton>();
    BuildIcon(row, look);
    BuildLabel(row, look);
    return row;
}

}  // namespace

SceneObject& AudioToggleButtonTemplate::Build(SceneObject* parent) {
    return BuildRow(parent, AudioToggleButtonLook::Packaged());
}

engine::scene::Template AudioToggleButtonTemplate::Make(AudioToggleButtonLook look) {
    // The closure owns the look and only reads it, so one template can build many rows after the
    // caller's copy is gone.
    return [look = std::move(look)](SceneObject* parent) -> SceneObject& {
        return BuildRow(parent, look);
    };
}

}  // namespace effects
