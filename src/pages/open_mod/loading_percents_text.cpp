/*
 * Writes a percentage to a label, skipping repeats of the last value. That value starts at -1, so
 * a first 0 still writes "0 %".
 */
#include "pages/open_mod/loading_percents_text.h"

#include <string>

namespace pages::open_mod {

void LoadingPercentsText::SetLoadingBarProgres(int32_t progressInPercents) {
    if (progressInPercents == _lastProgress) {
        return;
    }
    if (engine::ui::Text* text = _text.Get()) {
        text->SetText(std::to_string(progressInPercents) + " %");
    }
    _lastProgress = progressInPercents;
}

}  // namespace pages::open_mod
