#include "engine/ui/ui_system.h"

#include <vector>

#include "engine/core/frame_signal.h"
#include "engine/core/service_slots.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/appearance.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_renderer.h"

namespace engine::ui {

namespace {

struct State {
    // An id of 0 means no handler is registered.
    scene::PhaseHandlerId input = 0;
    scene::PhaseHandlerId layout = 0;
    scene::PhaseHandlerId render = 0;
    bool isPresenting = true;
    math::Color clearColor{0.07f, 0.075f, 0.09f, 1};
};

State& Installed() {
    return core::ServiceSlots::Engine().Get<State>();
}

void RenderStep() {
    render::Renderer* renderer = render::Renderer::Active();
    if (renderer == nullptr) {
        return;
    }
    State& state = Installed();
    if (renderer->IsInFrame()) {
        UIRenderer::Instance().Draw(*renderer);
        return;
    }
    if (!state.isPresenting) {
        return;
    }
    // Drawn and presented only when the picture differs from the one on screen. A changed
    // picture asks for one more frame, which settles what the change set off.
    renderer->BeginRecording(Appearance::Mapped(state.clearColor));
    UIRenderer::Instance().Draw(*renderer);
    if (renderer->PresentRecording()) {
        scene::FrameLoop::Instance().RequestFrame();
    } else {
        // What asked only to be seen did not change the picture: no frame for it.
        core::FrameRequest::ClearVisual();
    }
}

}  // namespace

void UISystem::EnsureInstalled() {
    if (IsInstalled()) {
        return;
    }
    Uninstall();
    scene::FrameLoop& loop = scene::FrameLoop::Instance();
    State& state = Installed();
    state.input = loop.AddPhaseHandler(scene::FramePhase::Input, [] {
        FitCanvasesToScreen();
        EventSystem::Instance().Process();
        // While a finger is down, frames keep coming: drags measure their speed, presses
        // time their thresholds, even while the pointer holds still.
        const EventSystem& events = EventSystem::Instance();
        if (events.IsPrimaryPointerPressed() || events.IsPrimaryPointerUpThisFrame() ||
            events.IsBackKeyDownThisFrame()) {
            scene::FrameLoop::Instance().RequestFrame();
        }
    });
    state.layout = loop.AddPhaseHandler(scene::FramePhase::Layout, [] {
        // A canvas made during this frame took its scale before its scaler was set up; laid
        // out and drawn at that scale, its first frame would be wrong and every label in it
        // fitted twice.
        FitCanvasesToScreen();
        LayoutRebuilder::RebuildMarked();
    });
    state.render = loop.AddPhaseHandler(scene::FramePhase::Render, [] { RenderStep(); });
}

bool UISystem::IsInstalled() {
    const State& state = Installed();
    const scene::FrameLoop& loop = scene::FrameLoop::Instance();
    return state.input != 0 && loop.HasPhaseHandler(state.input) &&
           loop.HasPhaseHandler(state.layout) && loop.HasPhaseHandler(state.render);
}

void UISystem::Uninstall() {
    State& state = Installed();
    scene::FrameLoop& loop = scene::FrameLoop::Instance();
    for (scene::PhaseHandlerId id : {state.input, state.layout, state.render}) {
        if (id != 0) {
            loop.RemovePhaseHandler(id);
        }
    }
    state.input = state.layout = state.render = 0;
}

bool UISystem::IsPresenting() {
    return Installed().isPresenting;
}

void UISystem::SetIsPresenting(bool isPresenting) {
    Installed().isPresenting = isPresenting;
}

math::Color UISystem::ClearColor() {
    return Installed().clearColor;
}

void UISystem::SetClearColor(math::Color color) {
    Installed().clearColor = color;
}

void UISystem::FitCanvasesToScreen() {
    // Iterates over a copy, so the loop holds if fitting changes the list of active canvases.
    for (Canvas* canvas : std::vector<Canvas*>(Canvas::ActiveCanvases())) {
        canvas->FitToScreen();
    }
}

void UISystem::Reset() {
    EventSystem::Instance().Reset();
    LayoutRebuilder::Clear();
    UIRenderer::Instance().Reset();
    // These repeat State's initial values and must be changed together with them; the handler ids
    // are left alone, which keeps the hooks in place.
    Installed().isPresenting = true;
    Installed().clearColor = {0.07f, 0.075f, 0.09f, 1};
}

}  // namespace engine::ui
