#include "pages/dialogue_box/dialogue_box.h"

#include <stdexcept>

namespace pages::dialogue_box {

DialogueBox::DialogueBox(app::PageStack& pageStack) : UIOverlayPage(pageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("DialogueBox has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->YesButton().AddListener([this] { OnYesButtonClick.Raise(); });
    _elementsContainer->NoButton().AddListener([this] { OnNoButtonClick.Raise(); });
    _elementsContainer->BackgroundButton().AddListener([this] { OnNoButtonClick.Raise(); });
    OnYesButtonClick.Subscribe([this] { OnEscape(); });
    OnNoButtonClick.Subscribe([this] { OnEscape(); });
}

void DialogueBox::OnPageStackEnter() {
    UIOverlayPage::OnPageStackEnter();
    SetCountOfDisablers(1);
}

void DialogueBox::OnPageInStackOrderChange(bool isLast) {
    UIOverlayPage::OnPageInStackOrderChange(isLast);
    AddToCountOfDisablers(isLast ? -1 : 1);
}

void DialogueBox::OnPageStackExit() {
    UIOverlayPage::OnPageStackExit();
    // The container outlives a disposal inside the base step: its pool keeps it.
    SetCountOfDisablers(1);
}

void DialogueBox::Dispose() {
    if (IsDisposed()) {
        return;
    }
    UIOverlayPage::Dispose();
    _elementsContainer->SetFree();
}

void DialogueBox::SetCountOfDisablers(int32_t count) {
    for (const auto& disabler : _elementsContainer->NativeContainer().Disablers()) {
        if (auto* alive = disabler.Get()) {
            alive->SetCountOfDisablers(count);
        }
    }
}

// Setting a count forgets which covering panels were counted. No panel of ours touches the box's
// own ad (the box's cover leaves a gap around it), so nothing is forgotten here.
void DialogueBox::AddToCountOfDisablers(int32_t change) {
    for (const auto& disabler : _elementsContainer->NativeContainer().Disablers()) {
        if (auto* alive = disabler.Get()) {
            alive->SetCountOfDisablers(alive->CountOfDisablers() + change);
        }
    }
}

}  // namespace pages::dialogue_box
