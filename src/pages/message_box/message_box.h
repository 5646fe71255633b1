#pragma once

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_overlay_page.h"
#include "engine/core/event.h"
#include "localization/text_localization.h"
#include "pages/message_box/message_box_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"
#include "widgets/rounding_loading_element.h"

namespace pages::message_box {

// A popup with a scrolling text and an OK button, shown on the local stack of the full-screen
// page that opened it. OK and a tap around the box raise OnOkButtonClick, whose first handler
// is the box's own escape: it closes the box when its container lets escape hide it. The caller
// fills Text (SetLocales, SetTextToActualLanguage) and shows the box with ShowPageLast.
class MessageBox : public app::UIOverlayPage {
public:
    // Set by MessageBoxPool when it is created.
    static inline widgets::PoolSlot<MessageBoxElementsContainer> Pool;

    explicit MessageBox(app::PageStack& pageStack);

    engine::core::Event<> OnOkButtonClick;

    localization::TextLocalization& Text() const { return _elementsContainer->Text(); }
    // Hidden by the constructor, for callers that want to show it.
    widgets::RoundingLoadingElement& LoadingElement() const {
        return _elementsContainer->LoadingElement();
    }
    MessageBoxElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: oK.
    engine::ui::Selectable* MainAction() const override { return &_elementsContainer->OkButton(); }

    // Raises OnDispose and frees the container.
    void Dispose() override;

private:
    MessageBoxElementsContainer* _elementsContainer;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using MessageBoxPool = app::PagePool<MessageBoxElementsContainer, &MessageBox::Pool>;
using MessageBoxCreator = app::BaseCreator<MessageBoxElementsContainer>;

}  // namespace pages::message_box
