/*
 * Holds the scene references of one dialogue box and clears what a use left in them.
 */
#include "pages/dialogue_box/dialogue_box_elements_container.h"

namespace pages::dialogue_box {

DialogueBoxElementsContainer::DialogueBoxElementsContainer(Elements elements)
    : _nativeContainer(elements.nativeContainer),
      _text(elements.text),
      _yesButton(elements.yesButton),
      _noButton(elements.noButton),
      _backgroundButton(elements.backgroundButton) {}

void DialogueBoxElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    if (_text) {
        _text->ClearLocales();
    }
    // DialogueBox adds listeners that capture its this, so a container reused with them would
    // still call the earlier box.
    for (auto* button : {_yesButton.Get(), _noButton.Get(), _backgroundButton.Get()}) {
        if (button != nullptr) {
            button->RemoveAllListeners();
        }
    }
}

}  // namespace pages::dialogue_box
