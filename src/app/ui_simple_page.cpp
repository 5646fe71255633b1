/*
 * Extends what happens to a full-screen page to the popups on its local stack: animations, input
 * changes, leaving the stack and the back key. Showing runs the page first and then the popups
 * from bottom to top; hiding runs the other way round, with the page last. Input and the back key
 * go to the last popup while one is open, and reach the page's own base handling only when the
 * local stack is empty.
 */
#include "app/ui_simple_page.h"

#include <vector>

namespace app {

UISimplePage::UISimplePage(PageStack& mainPageStack)
    : UIBasePage(mainPageStack), _localPageStack(this) {}

void UISimplePage::PlayShowAnimation() {
    UIBasePage::PlayShowAnimation();
    for (const PageStack::PagePtr& page : _localPageStack) {
        page->PlayShowAnimation();
    }
}

void UISimplePage::PlayHideAnimation() {
    // A copy: a hide may end at once and change nothing here, but the list must not move under
    // the loop either way.
    std::vector<PageStack::PagePtr> pages(_localPageStack.begin(), _localPageStack.end());
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        (*it)->PlayHideAnimation();
    }
    UIBasePage::PlayHideAnimation();
}

void UISimplePage::CurrentPageShow(UIBasePage* previousPageToHide) {
    if (previousPageToHide != nullptr) {
        previousPageToHide->PlayHideAnimation();
    }
    PlayShowAnimation();
}

void UISimplePage::CurrentPageHide(UIBasePage* previousPageToShow) {
    PlayHideAnimation();
    if (previousPageToShow != nullptr) {
        previousPageToShow->PlayShowAnimation();
    }
}

void UISimplePage::OnPageInStackOrderChange(bool isLast) {
    if (isLast && !_localPageStack.IsEmpty()) {
        // While a popup is open only the popup takes input.
        _localPageStack.LastPage()->OnPageInStackOrderChange(true);
        // Returning before the base call keeps the page's own input from being switched on
        // underneath the popup.
        return;
    }
    if (!isLast) {
        // Every popup is told it is not last, since the page covering this one takes the input
        // from the whole group.
        std::vector<PageStack::PagePtr> pages(_localPageStack.begin(), _localPageStack.end());
        for (const PageStack::PagePtr& page : pages) {
            page->OnPageInStackOrderChange(false);
        }
    }
    UIBasePage::OnPageInStackOrderChange(isLast);
}

void UISimplePage::OnPageStackExit() {
    // The local stack is emptied first, so the popups leave while their page has not yet run its
    // own exit.
    _localPageStack.RemoveFromStack(0, _localPageStack.Count());
    UIBasePage::OnPageStackExit();
}

void UISimplePage::OnEscape() {
    if (!_localPageStack.IsEmpty()) {
        // Holding the pointer here keeps the popup alive during OnEscape, which may take it off
        // the local stack.
        PageStack::PagePtr popup = _localPageStack.At(_localPageStack.Count() - 1);
        popup->OnEscape();
        return;
    }
    UIBasePage::OnEscape();
}

}  // namespace app
