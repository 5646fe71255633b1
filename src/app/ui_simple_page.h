#pragma once

#include "app/page_stack.h"
#include "app/ui_base_page.h"

namespace app {

// A full-screen page. Its popups live on LocalPageStack and animate with it: covered by another
// full-screen page, the popups slide out and back in with the page; only the last popup takes
// input while any is open.
class UISimplePage : public UIBasePage {
public:
    explicit UISimplePage(PageStack& mainPageStack);

    PageStack& LocalPageStack() { return _localPageStack; }

    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    void CurrentPageShow(UIBasePage* previousPageToHide) override;
    void CurrentPageHide(UIBasePage* previousPageToShow) override;
    void OnPageInStackOrderChange(bool isLast) override;
    void OnPageStackExit() override;
    void OnEscape() override;

private:
    PageStack _localPageStack;
};

}  // namespace app
