/*
 * Lends out ad places and takes them back, oldest first, so that a scrolling list reuses them.
 * GetFree asks the creator for a new place only when no live one is free, and the app-wide slot
 * set in Awake lets other code find the pool.
 */
#include "ads/native/native_containers_pool.h"

#include <memory>
#include <stdexcept>

#include "engine/core/service_slots.h"

namespace ads::native {

namespace {

// Returns a reference to the stored pointer, so Awake and OnDestroy can assign through it.
NativeContainersPool*& PoolSlot() {
    return engine::core::ServiceSlots::App().Get<NativeContainersPool*>(
        [] { return std::make_unique<NativeContainersPool*>(nullptr); });
}

}  // namespace

NativeContainersPool* NativeContainersPool::Pool() {
    return PoolSlot();
}

void NativeContainersPool::Awake() {
    if (PoolSlot() != nullptr) {
        throw std::logic_error("Can not be 2 NativeContainersPool");
    }
    PoolSlot() = this;
}

void NativeContainersPool::OnDestroy() {
    // A second pool, rejected in Awake, must not clear the first one's slot.
    if (PoolSlot() == this) {
        PoolSlot() = nullptr;
    }
}

widgets::ICreation<NativeComponentsContainer>* NativeContainersPool::Creator() {
    if (_creator == nullptr) {
        _creator = Object().GetComponent<widgets::ICreation<NativeComponentsContainer>>();
    }
    return _creator;
}

NativeComponentsContainer& NativeContainersPool::GetFree() {
    NativeComponentsContainer* container = nullptr;
    // A place destroyed while free leaves a null reference, which is dropped here.
    while (container == nullptr && !_freeNative.empty()) {
        container = _freeNative.front().Get();
        _freeNative.pop_front();
    }
    if (container == nullptr) {
        widgets::ICreation<NativeComponentsContainer>* creator = Creator();
        if (creator == nullptr) {
            throw std::logic_error("NativeContainersPool has no creator on its object.");
        }
        container = &creator->Create();
    }
    container->Object().SetActive(true);
    return *container;
}

void NativeContainersPool::SetFree(NativeComponentsContainer& toSetFree) {
    toSetFree.Object().SetActive(false);
    toSetFree.Object().SetParent(&Object());
    for (auto& disabler : toSetFree.Disablers()) {
        if (auto* alive = disabler.Get()) {
            // Covers counted before the place was hidden must not keep its colliders off for the
            // next taker.
            alive->SetCountOfDisablers(0);
        }
    }
    _freeNative.emplace_back(&toSetFree);
}

}  // namespace ads::native
