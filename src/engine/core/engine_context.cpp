#include "engine/core/engine_context.h"

#include "engine/core/synchronization_context.h"
#include "engine/core/worker_pool.h"

namespace engine::core {

EngineContext::EngineContext() {
    auto& frameThread = SynchronizationContext::FrameThread();
    frameThread.Clear();
    frameThread.BindToCurrentThread();
    _previous = ServiceSlots::Install(ServiceSlots::Layer::Engine, &_services);
}

EngineContext::~EngineContext() {
    // Its jobs may use any other service, and post their results to the frame queue.
    _services.Reset<WorkerPool>();
    auto& frameThread = SynchronizationContext::FrameThread();
    // Queued work may hold objects whose destructors use the services: drop it while they live.
    frameThread.Clear();
    _services.Clear();
    // What the destructors posted.
    frameThread.Clear();
    ServiceSlots::Install(ServiceSlots::Layer::Engine, _previous);
}

}  // namespace engine::core
