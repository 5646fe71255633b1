/*
 * Keeps an ordered list of pages, the last one being on top, and tells pages when they enter,
 * show, hide, change order and leave. Showing appends the new page first and then drops the pages
 * it replaces; hiding runs the hide call first and then shortens the list. The default page is
 * never put in the list by this code: it stands in as the previous page when nothing lies below,
 * and may be null. The main stack and the interstitial callback live in the app's service slots.
 */
#include "app/page_stack.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/invalid_operation_error.h"
#include "app/ui_base_page.h"
#include "engine/core/service_slots.h"

namespace app {

namespace {

std::unique_ptr<PageStack>& MainStackSlot() {
    return engine::core::ServiceSlots::App().Get<std::unique_ptr<PageStack>>(
        engine::core::ServiceSlots::AtExit::Keep);
}

std::string OutOfRange(const char* operation, int index, int count) {
    return std::string(operation) + ": position " + std::to_string(index) +
           " is outside a stack of " + std::to_string(count) + " pages.";
}

}  // namespace

PageStack::PageStack(UIBasePage* defaultPage, std::string name)
    : _defaultPage(defaultPage), _name(std::move(name)) {}

std::string PageStack::Name() const {
    if (!_name.empty()) {
        return _name;
    }
    return _defaultPage != nullptr ? "local stack of " + _defaultPage->TypeName() : "stack";
}

// Created on first use and without a default page, so its first page is shown with a null previous
// page.
PageStack& PageStack::MainPageStack() {
    std::unique_ptr<PageStack>& stack = MainStackSlot();
    if (stack == nullptr) {
        stack.reset(new PageStack(nullptr, "main stack"));
    }
    return *stack;
}

void PageStack::ResetMainPageStack() {
    // The pages are forgotten, not told: their scene objects may already be gone.
    if (PageStack* stack = MainStackSlot().get()) {
        stack->_pageStack.clear();
    }
}

const PageStack::PagePtr& PageStack::At(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range(OutOfRange("At", index, Count()));
    }
    return _pageStack[static_cast<size_t>(index)];
}

// The count is taken before the page is added, so the index equals the new page's position and
// nothing is removed.
void PageStack::ShowPageLast(PagePtr pageToShow) {
    ShowPageAndInsertAtIndex(std::move(pageToShow), Count());
}

void PageStack::ShowPageAndInsertAtIndex(PagePtr pageToShow, int index) {
    if (!pageToShow) {
        throw std::invalid_argument("ShowPageAndInsertAtIndex: no page to show.");
    }
    if (index < 0) {
        throw std::out_of_range(OutOfRange("ShowPageAndInsertAtIndex", index, Count()));
    }
    // Held here: step 5 may take the previous page off the stack before step 6 tells it.
    PagePtr previousHolder = _pageStack.empty() ? nullptr : _pageStack.back();
    UIBasePage* previous = previousHolder ? previousHolder.get() : _defaultPage;
    _pageStack.push_back(pageToShow);
    pageToShow->OnPageStackEnter();
    pageToShow->CurrentPageShow(previous);
    int count = Count();
    // Drops what lies between the index and the new page. Showing D at index 1 over A, B, C gives
    // A, B, C, D, then removes 2 pages from position 1 and leaves A, D. An index past the end
    // removes nothing.
    if (index < count - 1) {
        RemoveFromStack(index, count - index - 1);
    }
    if (previous != nullptr) {
        previous->OnPageInStackOrderChange(false);
    }
    pageToShow->OnPageInStackOrderChange(true);
}

void PageStack::HideLastPage() {
    // With one page this is -1, which falls back to the default page. An empty stack would give
    // -2, but the check for emptiness throws first.
    HideLastPageAndResetToIndex(Count() - 2);
}

void PageStack::HideLastPageAndResetToIndex(int index) {
    if (_pageStack.empty()) {
        throw InvalidOperationError("Sequence contains no elements");
    }
    // Held in a local, because the page is still asked about the ad after it has left the stack.
    PagePtr last = _pageStack.back();
    if (index < -1 || index >= Count()) {
        throw std::out_of_range(OutOfRange("HideLastPageAndResetToIndex", index, Count()));
    }
    PagePtr previousHolder = index < 0 ? nullptr : _pageStack[static_cast<size_t>(index)];
    UIBasePage* previous = index < 0 ? _defaultPage : previousHolder.get();
    last->CurrentPageHide(previous);
    RemoveFromStack(index + 1, Count() - index - 1);
    if (previous != nullptr) {
        previous->OnPageInStackOrderChange(true);
    }
    if (last->IsShowInterAdAfterHide()) {
        RequestInterAdAfterHide();
    }
}

std::vector<PageStack::PagePtr> PageStack::RemoveFromStack(int fromIndex, int count) {
    if (count < 0 || fromIndex < 0 || (count > 0 && fromIndex + count > Count())) {
        throw std::out_of_range(OutOfRange("RemoveFromStack", fromIndex + count - 1, Count()));
    }
    auto first = _pageStack.begin() + fromIndex;
    // A copy, since erasing invalidates iterators and an exit callback may change the stack. Each
    // page is therefore looked up again, and is told of its exit even if it is already gone from
    // the list.
    std::vector<PagePtr> removed(first, first + count);
    for (const PagePtr& page : removed) {
        auto found = std::find(_pageStack.begin(), _pageStack.end(), page);
        if (found != _pageStack.end()) {
            _pageStack.erase(found);
        }
        page->OnPageStackExit();
    }
    return removed;
}

namespace {

std::function<void()>& InterstitialRequester() {
    struct Requester {
        std::function<void()> request;
    };
    return engine::core::ServiceSlots::App().Get<Requester>().request;
}

}  // namespace

void PageStack::SetInterstitialRequester(std::function<void()> requester) {
    InterstitialRequester() = std::move(requester);
}

void PageStack::RequestInterAdAfterHide() {
    // An empty function counts as false, so without a requester the call does nothing.
    if (const auto& requester = InterstitialRequester()) {
        requester();
    }
}

}  // namespace app
