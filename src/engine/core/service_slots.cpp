#include "engine/core/service_slots.h"

#include <stdexcept>
#include <string>

namespace engine::core {

// The slots of a program that makes no context. The slots themselves are never freed: a static
// destructor that runs after this one may still ask for a service kept at exit.
struct ProcessSlots {
    ServiceSlots* slots = new ServiceSlots();
    ~ProcessSlots() { slots->ClearAtExit(); }
};

namespace {

ServiceSlots& ProcessEngineSlots() {
    static ProcessSlots process;
    return *process.slots;
}

ServiceSlots& ProcessAppSlots() {
    // The app's services use the engine's: made first, the engine's slots are emptied last.
    ProcessEngineSlots();
    static ProcessSlots process;
    return *process.slots;
}

size_t LayerIndex(ServiceSlots::Layer layer) {
    return layer == ServiceSlots::Layer::Engine ? 0 : 1;
}

}  // namespace

ServiceSlots::~ServiceSlots() {
    Clear();
}

ServiceSlots& ServiceSlots::Process(Layer layer) {
    return layer == Layer::Engine ? ProcessEngineSlots() : ProcessAppSlots();
}

ServiceSlots* ServiceSlots::Install(Layer layer, ServiceSlots* slots) {
    return s_current[LayerIndex(layer)].exchange(slots, std::memory_order_acq_rel);
}

void ServiceSlots::BindThread(Layer layer, ServiceSlots* slots) {
    t_bound[LayerIndex(layer)] = slots;
}

size_t ServiceSlots::NextIndex() {
    static std::atomic<size_t> next{0};
    const size_t index = next.fetch_add(1);
    if (index >= kCapacity) {
        throw std::logic_error("More service types than the " + std::to_string(kCapacity) +
                               " that service slots hold");
    }
    return index;
}

void* ServiceSlots::Create(size_t index, Builder build, void* maker, AtExit atExit) {
    std::unique_lock lock(_mutex);
    while (true) {
        if (void* object = _objects[index].load(std::memory_order_acquire)) {
            return object;
        }
        if (_makers[index] == std::thread::id()) {
            break;
        }
        if (_makers[index] == std::this_thread::get_id()) {
            throw std::logic_error("A service asked for itself while it was being made");
        }
        _made.wait(lock);
    }
    // Made unlocked: a constructor may ask for other services, or start threads that do.
    _makers[index] = std::this_thread::get_id();
    lock.unlock();
    Owned made(nullptr, nullptr);
    try {
        made = build(maker);
    } catch (...) {
        lock.lock();
        _makers[index] = std::thread::id();
        _made.notify_all();
        throw;
    }
    lock.lock();
    _makers[index] = std::thread::id();
    void* object = made.get();
    _entries.push_back({index, std::move(made), atExit});
    _objects[index].store(object, std::memory_order_release);
    _made.notify_all();
    return object;
}

void ServiceSlots::Destroy(size_t index) {
    Owned object(nullptr, nullptr);
    {
        std::lock_guard lock(_mutex);
        for (auto entry = _entries.begin(); entry != _entries.end(); ++entry) {
            if (entry->index == index) {
                _objects[index].store(nullptr, std::memory_order_release);
                object = std::move(entry->object);
                _entries.erase(entry);
                break;
            }
        }
    }
    // Outside the lock: a destructor may ask for other services.
    object.reset();
}

void ServiceSlots::BeforeClear(std::function<void()> hook) {
    std::lock_guard lock(_mutex);
    _beforeClear.push_back(std::move(hook));
}

void ServiceSlots::Clear() {
    // A hook may add another: keep going until none is left.
    while (true) {
        std::function<void()> hook;
        {
            std::lock_guard lock(_mutex);
            if (_beforeClear.empty()) {
                break;
            }
            hook = std::move(_beforeClear.back());
            _beforeClear.pop_back();
        }
        hook();
    }
    ClearWhere(false);
}

void ServiceSlots::ClearAtExit() {
    ClearWhere(true);
}

void ServiceSlots::ClearWhere(bool isKeepingMarked) {
    while (true) {
        Owned object(nullptr, nullptr);
        {
            std::lock_guard lock(_mutex);
            auto last = _entries.end();
            for (auto entry = _entries.begin(); entry != _entries.end(); ++entry) {
                if (!isKeepingMarked || entry->atExit == AtExit::Destroy) {
                    last = entry;
                }
            }
            if (last == _entries.end()) {
                return;
            }
            _objects[last->index].store(nullptr, std::memory_order_release);
            object = std::move(last->object);
            _entries.erase(last);
        }
        object.reset();
    }
}

}  // namespace engine::core
