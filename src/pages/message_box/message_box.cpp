/*
 * Connects a pooled set of scene elements to one message box for as long as that box lives. The
 * constructor borrows a container and routes both buttons into one event; Dispose gives the
 * container back.
 */
#include "pages/message_box/message_box.h"

#include <stdexcept>

namespace pages::message_box {

MessageBox::MessageBox(app::PageStack& pageStack) : UIOverlayPage(pageStack) {
    // Checked before GetFree, so a failed construction takes no container.
    if (Pool == nullptr) {
        throw std::logic_error("MessageBox has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    // Subscribed before any caller's handler, so the box has closed when theirs runs.
    OnOkButtonClick.Subscribe([this] { OnEscape(); });
    _elementsContainer->OkButton().AddListener([this] { OnOkButtonClick.Raise(); });
    _elementsContainer->BackgroundButton().AddListener([this] { OnOkButtonClick.Raise(); });
    _elementsContainer->LoadingElement().Object().SetActive(false);
}

void MessageBox::Dispose() {
    // A second call must not free the container again, since another box may hold it by then.
    if (IsDisposed()) {
        return;
    }
    UIOverlayPage::Dispose();
    _elementsContainer->SetFree();
}

}  // namespace pages::message_box
