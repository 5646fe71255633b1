#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class UIBasePage;

// An ordered stack of pages, index 0 at the bottom; the last page is the active one. The main
// stack holds the app's screens; every full-screen page owns a local stack for its popups,
// whose DefaultPage is that page.
//
// ShowPageAndInsertAtIndex(page, index), in this order:
//   1. previous = last page, or DefaultPage when empty   5. RemoveFromStack(index, count−index−1)
//   2. append page                                        6.
//   previous→OnPageInStackOrderChange(false)
//   3. page→OnPageStackEnter()                           7. page→OnPageInStackOrderChange(true)
//   4. page→CurrentPageShow(previous)
// HideLastPageAndResetToIndex(index), in this order:
//   1. last = last page (empty: InvalidOperationError)    4. RemoveFromStack(index+1,
//   count−index−1)
//   2. previous = DefaultPage when index < 0, else the    5.
//   previous→OnPageInStackOrderChange(true)
//      page at index (index ≥ count: std::out_of_range)   6. an interstitial when last asks for one
//   3. last→CurrentPageHide(previous)
//
// Pages are shared: the stack keeps each page alive while it is on it; a page that leaves while
// its hide animation plays keeps itself alive until that animation ends (UIBasePage).
// Frame thread only.
class PageStack {
public:
    using PagePtr = std::shared_ptr<UIBasePage>;

    // name appears in the log lines of pages entering and leaving the stack; a local stack
    // without one is named after its page.
    explicit PageStack(UIBasePage* defaultPage = nullptr, std::string name = {});
    PageStack(const PageStack&) = delete;
    PageStack& operator=(const PageStack&) = delete;

    // The app's main stack, created on first use.
    static PageStack& MainPageStack();
    // Forgets every page of the main stack without telling them (a fresh engine in tests,
    // teardown).
    static void ResetMainPageStack();

    // What a hidden page that asks for an interstitial calls: the assembly connects it to the
    // ads facade, whose cool-down decides whether one is shown, so the page framework does not
    // depend on the ads. Unset: no interstitial.
    static void SetInterstitialRequester(std::function<void()> requester);

    UIBasePage* DefaultPage() const { return _defaultPage; }
    std::string Name() const;

    void ShowPageLast(PagePtr pageToShow);
    // index must not be negative (std::out_of_range).
    void ShowPageAndInsertAtIndex(PagePtr pageToShow, int index);
    void HideLastPage();
    void HideLastPageAndResetToIndex(int index);
    // Copies the pages first (a position outside the stack is std::out_of_range before any page
    // leaves), then removes each in order and calls its OnPageStackExit.
    std::vector<PagePtr> RemoveFromStack(int fromIndex, int count);

    int Count() const { return static_cast<int>(_pageStack.size()); }
    bool IsEmpty() const { return _pageStack.empty(); }
    // The page at a position (std::out_of_range outside the stack).
    const PagePtr& At(int index) const;
    // The active page, or null when the stack is empty.
    UIBasePage* LastPage() const { return _pageStack.empty() ? nullptr : _pageStack.back().get(); }

    // Bottom to top.
    std::vector<PagePtr>::const_iterator begin() const { return _pageStack.begin(); }
    std::vector<PagePtr>::const_iterator end() const { return _pageStack.end(); }

private:
    // Calls the interstitial requester, if one is connected.
    static void RequestInterAdAfterHide();

    UIBasePage* _defaultPage;
    std::string _name;
    std::vector<PagePtr> _pageStack;
};

}  // namespace app
