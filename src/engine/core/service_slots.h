#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine::core {

// The objects behind the services' Instance() accessors: one per type, made on first use, and
// destroyed together, the last made first (a service that uses another in its constructor, asks
// for it first and so outlives it). Types are erased, so a low folder holds the objects of the
// folders above it without naming them.
//
// Two layers: the engine's services, and the app's (the platform and the app's folders). Each
// resolves through the slots of the innermost live context of its layer (EngineContext,
// AppContext), else through the process's own slots, which a program that makes no context uses
// and which are emptied at exit.
//
//   Clock& Clock::Instance() { return ServiceSlots::Engine().Get<Clock>(); }
class ServiceSlots {
public:
    enum class Layer { Engine, App };
    // What the process's slots do at exit with an object: destroy it, or keep it for code that
    // still runs during static destruction or on threads that outlive main.
    enum class AtExit { Destroy, Keep };

    ServiceSlots() = default;
    // Clear().
    ~ServiceSlots();
    ServiceSlots(const ServiceSlots&) = delete;
    ServiceSlots& operator=(const ServiceSlots&) = delete;

    // T's object, made by `make` (returning std::unique_ptr<T>) when there is none. Safe from
    // any thread; a second thread asking while the object is made waits for it.
    template <class T, class Make>
    T& Get(Make&& make, AtExit atExit = AtExit::Destroy) {
        const size_t index = IndexOf<T>();
        if (void* object = _objects[index].load(std::memory_order_acquire)) {
            return *static_cast<T*>(object);
        }
        using Maker = std::remove_reference_t<Make>;
        Builder build = [](void* maker) -> Owned {
            std::unique_ptr<T> made = (*static_cast<Maker*>(maker))();
            return Owned(made.release(), [](void* object) { delete static_cast<T*>(object); });
        };
        return *static_cast<T*>(Create(index, build, &make, atExit));
    }
    template <class T>
    T& Get(AtExit atExit = AtExit::Destroy) {
        return Get<T>([] { return std::make_unique<T>(); }, atExit);
    }
    // T's object, or null when none was made.
    template <class T>
    T* Find() const {
        return static_cast<T*>(_objects[IndexOf<T>()].load(std::memory_order_acquire));
    }
    // Destroys T's object, if any; the next Get makes a fresh one.
    template <class T>
    void Reset() {
        Destroy(IndexOf<T>());
    }
    // Runs before Clear destroys anything, while every object still lives (a scene destroys its
    // objects then, whose hooks use the other services). Kept until Clear; the last added first.
    void BeforeClear(std::function<void()> hook);
    // Runs the BeforeClear hooks, then destroys every object, the last made first. An object
    // that a destructor asks for again is made afresh and destroyed in its turn.
    void Clear();

    // The current slots of a layer. Inline: every Instance() call goes through here.
    static ServiceSlots& Current(Layer layer) {
        const size_t index = layer == Layer::Engine ? 0 : 1;
        if (ServiceSlots* bound = t_bound[index]) {
            return *bound;
        }
        if (ServiceSlots* slots = s_current[index].load(std::memory_order_acquire)) {
            return *slots;
        }
        return Process(layer);
    }
    static ServiceSlots& Engine() { return Current(Layer::Engine); }
    static ServiceSlots& App() { return Current(Layer::App); }
    // Makes `slots` the current ones of the layer (null: the process's); returns those before.
    static ServiceSlots* Install(Layer layer, ServiceSlots* slots);
    // Makes the calling thread resolve the layer through `slots`, whatever is current (null:
    // undone). A service's own threads use the slots that hold the service: they stop before
    // those go, while another context may be current meanwhile.
    static void BindThread(Layer layer, ServiceSlots* slots);

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    using Builder = Owned (*)(void* maker);
    struct Entry {
        size_t index;
        Owned object;
        AtExit atExit;
    };
    // Enough for every service type of the program, both layers together.
    static constexpr size_t kCapacity = 128;

    // The process's slots of a layer, made on first use.
    static ServiceSlots& Process(Layer layer);
    static size_t NextIndex();
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }
    void* Create(size_t index, Builder build, void* maker, AtExit atExit);
    void Destroy(size_t index);
    // Clear, keeping the objects marked Keep.
    void ClearAtExit();
    void ClearWhere(bool isKeepingMarked);

    friend struct ProcessSlots;

    static inline std::atomic<ServiceSlots*> s_current[2] = {nullptr, nullptr};
    static inline thread_local ServiceSlots* t_bound[2] = {nullptr, nullptr};

    std::array<std::atomic<void*>, kCapacity> _objects{};
    std::mutex _mutex;
    std::condition_variable _made;
    // The thread making each type's object, while it does.
    std::array<std::thread::id, kCapacity> _makers{};
    // In the order made.
    std::vector<Entry> _entries;
    std::vector<std::function<void()>> _beforeClear;
};

}  // namespace engine::core
