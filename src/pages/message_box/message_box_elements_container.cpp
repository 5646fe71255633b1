/*
 * Keeps references to the box's scene elements and clears what one message box left on them before
 * the container serves another. Each reference is tested before use, so the reset skips an element
 * that is absent.
 */
#include "pages/message_box/message_box_elements_container.h"

#include "engine/ui/scrollbar.h"

namespace pages::message_box {

MessageBoxElementsContainer::MessageBoxElementsContainer(Elements elements)
    : _text(elements.text),
      _textScrollRect(elements.textScrollRect),
      _okButton(elements.okButton),
      _backgroundButton(elements.backgroundButton),
      _loadingElement(elements.loadingElement) {}

void MessageBoxElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    // The listeners capture the MessageBox that added them. Left in place, they would call into
    // that old box when the next one is tapped.
    if (_okButton) {
        _okButton->RemoveAllListeners();
    }
    if (_backgroundButton) {
        _backgroundButton->RemoveAllListeners();
    }
    if (_text) {
        _text->ClearLocales();
    }
    if (_textScrollRect) {
        if (engine::ui::Scrollbar* bar = _textScrollRect->VerticalScrollbar()) {
            bar->SetValue(1);
        }
    }
    if (_loadingElement) {
        _loadingElement->Object().SetActive(true);
    }
}

}  // namespace pages::message_box
