#pragma once

#include <string_view>

#include "widgets/page_style.h"

namespace widgets {

enum class ThemeId { Dark = 0, Light = 1 };

// The pages' theme. Pages are built with the dark palette; choosing another installs the engine's
// colour swaps from each dark colour and state tint to the chosen palette's, so every page, built
// or not yet, draws in it from the next frame.
class Theme {
public:
    static ThemeId Current() { return _current; }
    static const Palette& CurrentPalette() { return Of(_current); }
    static const Palette& Of(ThemeId theme);
    static void Apply(ThemeId theme);

private:
    static inline ThemeId _current = ThemeId::Dark;
};

}  // namespace widgets
