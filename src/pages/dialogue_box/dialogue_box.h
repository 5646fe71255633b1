#pragma once

#include <cstdint>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_overlay_page.h"
#include "engine/core/event.h"
#include "localization/text_localization.h"
#include "pages/dialogue_box/dialogue_box_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::dialogue_box {

// A yes/no question with a native ad under it, shown on the local stack of the full-screen page
// that asks. Yes raises OnYesButtonClick; no and a tap around the box raise OnNoButtonClick.
// The box's own escape is the first handler of both, so it has closed when a caller's handler
// runs.
//
// Its native ad takes taps only while the box is the top page: every disabler of the ad counts
// 1 from entering the stack, −1 when the box becomes the last page, +1 when another page covers
// it, and is set to 1 again on leaving. Covering panels on the native-disabler layer add to the
// same counts.
class DialogueBox : public app::UIOverlayPage {
public:
    // Set by DialogueBoxPool when it is created.
    static inline widgets::PoolSlot<DialogueBoxElementsContainer> Pool;

    explicit DialogueBox(app::PageStack& pageStack);

    engine::core::Event<> OnYesButtonClick;
    engine::core::Event<> OnNoButtonClick;

    localization::TextLocalization& Text() const { return _elementsContainer->Text(); }
    DialogueBoxElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: yes.
    engine::ui::Selectable* MainAction() const override { return &_elementsContainer->YesButton(); }

    void OnPageStackEnter() override;
    void OnPageInStackOrderChange(bool isLast) override;
    void OnPageStackExit() override;
    // Raises OnDispose and frees the container.
    void Dispose() override;

private:
    void SetCountOfDisablers(int32_t count);
    void AddToCountOfDisablers(int32_t change);

    DialogueBoxElementsContainer* _elementsContainer;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using DialogueBoxPool = app::PagePool<DialogueBoxElementsContainer, &DialogueBox::Pool>;
using DialogueBoxCreator = app::BaseCreator<DialogueBoxElementsContainer>;

}  // namespace pages::dialogue_box
