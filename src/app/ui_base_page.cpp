/*
 * Carries a page from entering its stack to disposal, switching its input through the canvas
 * group's raycast flag. Leaving the stack and the end of the hide animation can come in either
 * order, and _isInStack and _isDisposed decide which of them disposes the page. A page that leaves
 * while animating is held by a shared list until the animator's event reaches DisposeIfOutOfStack.
 * InitializeProperties has to run before the page enters a stack, since the canvas group and
 * animator come from there.
 */
#include "app/ui_base_page.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>
#include <vector>

#include "app/base_elements_container.h"
#include "app/base_page_animator.h"
#include "app/invalid_operation_error.h"
#include "app/page_stack.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "engine/core/unhandled_exception.h"
#include "engine/ui/canvas_group.h"

namespace app {

namespace {

using engine::core::Log;

// Pages that left their stack while animating: each keeps itself here until its hide animation
// ends and disposes it.
std::vector<std::shared_ptr<UIBasePage>>& PagesAwaitingDisposal() {
    return engine::core::ServiceSlots::App().Get<std::vector<std::shared_ptr<UIBasePage>>>();
}

}  // namespace

UIBasePage::UIBasePage(PageStack& mainPageStack) : _mainPageStack(&mainPageStack) {}

UIBasePage::~UIBasePage() = default;

engine::scene::SceneObject* UIBasePage::RootObject() const {
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    return group != nullptr ? &group->Object() : nullptr;
}

bool UIBasePage::IsTakingInput() const {
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    return group != nullptr && group->IsBlocksRaycasts();
}

void UIBasePage::SetIsTakingInput(bool isTakingInput) {
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetIsBlocksRaycasts(isTakingInput);
    }
}

void UIBasePage::InitializeProperties(BaseElementsContainer& container) {
    _canvasGroup = container.CanvasGroup();
    _animator = container.Animator();
    _isHideByEscape = container.isHideByEscape;
    _isShowInterAdAfterHide = container.isShowInterAdAfterHide;
    if (BasePageAnimator* animator = _animator.Get()) {
        // The handler holds a weak handle, so the subscription does not keep the page alive and
        // does nothing once the page is destroyed.
        animator->OnHideAnimationEnd.Subscribe([self = _lifetime.Weak(this)] {
            if (self) {
                self->DisposeIfOutOfStack();
            }
        });
    }
}

// A page that is only covered by another also ends a hide animation, but _isInStack is still true
// then and it must stay usable.
void UIBasePage::DisposeIfOutOfStack() {
    if (_isInStack || _isDisposed) {
        return;
    }
    // Dispose may drop the last reference to this page (the awaiting list's).
    std::shared_ptr<UIBasePage> self = weak_from_this().lock();
    Dispose();
}

void UIBasePage::PlayShowAnimation() {
    if (BasePageAnimator* animator = _animator.Get()) {
        animator->Show();
    }
}

void UIBasePage::PlayHideAnimation() {
    if (BasePageAnimator* animator = _animator.Get()) {
        animator->Hide();
    }
}

void UIBasePage::OnPageStackEnter() {
    _isInStack = true;
    SetIsTakingInput(true);
    Log::Info(TypeName() + " entered the " + _mainPageStack->Name());
}

void UIBasePage::OnPageInStackOrderChange(bool isLast) {
    SetIsTakingInput(isLast);
}

// _isInStack is cleared first, so that an animation ending later passes the check in
// DisposeIfOutOfStack. The stack calls CurrentPageHide before removing the page, so a hide
// animation started there is already playing here and delays the disposal.
void UIBasePage::OnPageStackExit() {
    _isInStack = false;
    SetIsTakingInput(false);
    Log::Info(TypeName() + " left the " + _mainPageStack->Name());
    BasePageAnimator* animator = _animator.Get();
    if (animator == nullptr || !animator->IsNowPlayingAnyAnimation()) {
        Dispose();
        return;
    }
    if (std::shared_ptr<UIBasePage> self = weak_from_this().lock()) {
        PagesAwaitingDisposal().push_back(std::move(self));
    }
}

void UIBasePage::OnEscape() {
    if (!_isHideByEscape) {
        return;
    }
    // Leaving the stack may drop the last other reference, and TypeName is still needed in the
    // handler below.
    std::shared_ptr<UIBasePage> self = weak_from_this().lock();
    try {
        _mainPageStack->HideLastPage();
    } catch (const InvalidOperationError&) {
        try {
            // Thrown and caught on the spot to get an exception_ptr that carries both the page's
            // class name and the stack's original error.
            std::throw_with_nested(InvalidOperationError(TypeName()));
        } catch (...) {
            engine::core::ReportUnhandledException(std::current_exception());
        }
    } catch (...) {
        engine::core::ReportUnhandledException(std::current_exception());
    }
}

void UIBasePage::Dispose() {
    if (_isDisposed) {
        return;
    }
    // Set before OnDispose is raised, so a handler that calls Dispose again returns at once.
    _isDisposed = true;
    auto& awaiting = PagesAwaitingDisposal();
    for (auto it = awaiting.begin(); it != awaiting.end(); ++it) {
        if (it->get() == this) {
            // The caller holds a reference of its own (DisposeIfOutOfStack does).
            awaiting.erase(it);
            break;
        }
    }
    OnDispose.Raise();
}

// typeid gives the most derived class, and the mangled name is used when demangling fails.
// __cxa_demangle allocates its result with malloc, hence the free.
std::string UIBasePage::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    // The last "::" outside template arguments ends the namespaces.
    size_t start = 0;
    int depth = 0;
    // "app::MainMenuPage" has its "::" at 3, so start becomes 5. Depth skips separators between
    // angle brackets: "app::List<app::Item>" gives "List<app::Item>".
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            start = i + 2;
        }
    }
    return name.substr(start);
}

// Only the list's references go: Dispose is not called, so a page held elsewhere lives on
// undisposed.
void UIBasePage::ForgetPagesAwaitingDisposal() {
    PagesAwaitingDisposal().clear();
}

}  // namespace app
