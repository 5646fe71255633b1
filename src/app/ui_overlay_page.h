#pragma once

#include "app/ui_base_page.h"

namespace app {

// A popup over another page: the page under it stays visible and stops taking input while the
// popup is on top (the stack's order change does that).
class UIOverlayPage : public UIBasePage {
public:
    explicit UIOverlayPage(PageStack& mainPageStack) : UIBasePage(mainPageStack) {}

    void CurrentPageShow(UIBasePage* previousPage) override;
    void CurrentPageHide(UIBasePage* previousPage) override;
};

}  // namespace app
