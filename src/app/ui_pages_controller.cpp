#include "app/ui_pages_controller.h"

#include <memory>

#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "engine/core/clock.h"
#include "engine/ui/event_system.h"

namespace app {

void UIPagesController::Update() {
    if (!engine::ui::EventSystem::Instance().IsBackKeyDownThisFrame()) {
        return;
    }
    // A full-screen ad sets the time scale to 0 and owns the back key meanwhile.
    if (engine::core::Clock::Instance().TimeScale() == 0) {
        return;
    }
    PageStack& stack = PageStack::MainPageStack();
    if (stack.IsEmpty()) {
        return;
    }
    std::shared_ptr<UIBasePage> last = stack.At(stack.Count() - 1);
    last->OnEscape();
}

}  // namespace app
