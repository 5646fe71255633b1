#include "widgets/theme.h"

#include <array>
#include <vector>

#include "engine/ui/appearance.h"

namespace widgets {

namespace {

using Swap = engine::ui::Appearance::ColorSwap;

// Each dark colour and tint with its counterpart. The dark tints differ from every palette
// colour (they are above 1 or below the fills' values), so no colour is taken for a tint.
std::vector<Swap> SwapsTo(const Palette& to) {
    const Palette& from = PageStyle::Dark;
    return {
        {from.background, to.background},
        {from.panel, to.panel},
        {from.panelLight, to.panelLight},
        {from.accent, to.accent},
        {from.accentText, to.accentText},
        {from.danger, to.danger},
        {from.text, to.text},
        {from.mutedText, to.mutedText},
        {from.link, to.link},
        {from.accentTints.highlightedColor, to.accentTints.highlightedColor},
        {from.accentTints.pressedColor, to.accentTints.pressedColor},
        {from.panelTints.highlightedColor, to.panelTints.highlightedColor},
        {from.panelTints.pressedColor, to.panelTints.pressedColor},
    };
}

}  // namespace

const Palette& Theme::Of(ThemeId theme) {
    return theme == ThemeId::Light ? PageStyle::Light : PageStyle::Dark;
}

void Theme::Apply(ThemeId theme) {
    _current = theme;
    if (theme == ThemeId::Dark) {
        engine::ui::Appearance::SetColorSwaps({});
        return;
    }
    const std::vector<Swap> swaps = SwapsTo(Of(theme));
    engine::ui::Appearance::SetColorSwaps(swaps);
}

}  // namespace widgets
