#include "pages/addons_list/first_cards_prefetch.h"

#include <algorithm>
#include <utility>

#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_storage.h"
#include "engine/core/delay.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/service_slots.h"
#include "engine/core/task_extensions.h"

namespace pages::addons_list {

using engine::core::Task;

// With the scene: the loaders it holds go before the engine's queues and timers do.
FirstCardsPrefetch& FirstCardsPrefetch::Instance() {
    return engine::core::ServiceSlots::Engine().Get<FirstCardsPrefetch>();
}

void FirstCardsPrefetch::Start(catalogue::AddonPageDataStorage& storage) {
    Stop();
    const size_t count = std::min(kCards, storage.Count());
    std::vector<std::weak_ptr<loaders::IFileLoader>> started;
    for (size_t i = 0; i < count; ++i) {
        catalogue::AddonPageData& record = storage.At(i);
        for (std::shared_ptr<loaders::IFileLoader> loader :
             {record.AddonNameLoader(), record.PreviewImageLoader()}) {
            if (loader && !loader->IsLoaded() && !loader->IsLoading()) {
                _held.push_back(loader);
                started.push_back(loader);
            }
        }
    }
    if (_held.empty()) {
        return;
    }
    for (std::weak_ptr<loaders::IFileLoader>& loader : started) {
        engine::core::TaskExtensions::DontIgnoreException(Load(std::move(loader)));
    }
    _holdTimer.emplace();
    engine::core::TaskExtensions::DontIgnoreException(StopAfterHold(_holdTimer->Token()));
}

void FirstCardsPrefetch::Stop() {
    if (_holdTimer) {
        _holdTimer->Cancel();
        _holdTimer.reset();
    }
    // Moved out first: a loader's teardown may end a load whose task releases into the list.
    auto held = std::move(_held);
    _held.clear();
}

// Holds only the weak handle across the wait: the hold itself is _held, which Stop() can drop.
Task<> FirstCardsPrefetch::Load(std::weak_ptr<loaders::IFileLoader> weak) {
    auto self = _lifetime.Weak(this);
    std::shared_ptr<loaders::IFileLoader> loader = weak.lock();
    if (!loader) {
        co_return;
    }
    const loaders::IFileLoader* raw = loader.get();
    auto load = loader->Load();
    loader.reset();
    const loaders::LoadStatus status = co_await load;
    // A loaded one is kept for the card: the same loader hands over what it already read.
    if (self && status != loaders::LoadStatus::Success) {
        self->Release(raw);
    }
}

Task<> FirstCardsPrefetch::StopAfterHold(engine::core::CancellationToken token) {
    auto self = _lifetime.Weak(this);
    try {
        auto wait = engine::core::Delay(kHold, token);
        co_await wait;
    } catch (const engine::core::OperationCanceledError&) {
        co_return;
    }
    if (self) {
        self->Stop();
    }
}

void FirstCardsPrefetch::Release(const loaders::IFileLoader* loader) {
    auto found = std::find_if(_held.begin(), _held.end(),
                              [loader](const auto& held) { return held.get() == loader; });
    if (found == _held.end()) {
        return;
    }
    // Moved out before it goes, so that its teardown finds the list consistent.
    std::shared_ptr<loaders::IFileLoader> gone = std::move(*found);
    _held.erase(found);
}

}  // namespace pages::addons_list
