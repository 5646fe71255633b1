#pragma once

#include <list>
#include <stdexcept>

#include "app/canvas_pool.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace app {

// The pool of one page class's elements containers (T derives from BaseElementsContainer).
// When created it stores itself in the page class's static Pool slot (given to the constructor),
// and clears it again when destroyed. GetFree takes the oldest free container (or a new one from
// the creator on this object), activates it and puts it on a fresh canvas; SetFree deactivates it
// and keeps it. A page's pool is PagePool, named in one line beside the page class:
//
//   using MainMenuPool = PagePool<MainMenuPageElementsContainer, &MainMenuPage::Pool>;
template <class T>
class BasePool : public engine::scene::Component, public widgets::IPool<T> {
public:
    // Scene-set: where the containers get their canvases.
    engine::scene::ObjectRef<CanvasPool> canvasPool;

    widgets::ICreation<T>* Creator() override {
        if (_creator == nullptr) {
            _creator = Object().template GetComponent<widgets::ICreation<T>>();
        }
        return _creator;
    }
    void SetCreator(widgets::ICreation<T>* creator) override { _creator = creator; }

    T& GetFree() override {
        T* container = TakeOldestFree();
        if (container == nullptr) {
            widgets::ICreation<T>* creator = Creator();
            if (creator == nullptr) {
                throw std::logic_error("A page pool has no creator on its object.");
            }
            container = &creator->Create();
        }
        container->Object().SetActive(true);
        if (!canvasPool) {
            throw std::logic_error("A page pool has no canvas pool.");
        }
        container->SetCanvas(&canvasPool->GetFree());
        return *container;
    }

    void SetFree(T& container) override {
        container.Object().SetActive(false);
        _freePages.push_back(&container);
    }

    size_t FreeCount() const { return _freePages.size(); }
    // The free containers, oldest first (destroyed ones read as missing).
    const std::list<engine::scene::ObjectRef<T>>& FreePages() const { return _freePages; }

protected:
    explicit BasePool(widgets::PoolSlot<T>& registration) : _registration(registration) {}

    void Awake() override { _registration = this; }
    void OnDestroy() override {
        if (_registration == this) {
            _registration = nullptr;
        }
    }

private:
    T* TakeOldestFree() {
        while (!_freePages.empty()) {
            engine::scene::ObjectRef<T> oldest = _freePages.front();
            _freePages.pop_front();
            if (oldest) {
                return oldest.Get();
            }
        }
        return nullptr;
    }

    widgets::PoolSlot<T>& _registration;
    std::list<engine::scene::ObjectRef<T>> _freePages;
    widgets::ICreation<T>* _creator = nullptr;
};

// What a page's pool does with a container that is given back.
enum class FreedContainer {
    Keep,     // deactivated and kept for the next show
    Destroy,  // destroyed: the page is shown at most once per run
};

// The pool of one page class, registered in the class's static Pool slot.
template <class T, widgets::PoolSlot<T>* Slot, FreedContainer Freed = FreedContainer::Keep>
class PagePool : public BasePool<T> {
public:
    PagePool() : BasePool<T>(*Slot) {}

    void SetFree(T& container) override {
        if constexpr (Freed == FreedContainer::Destroy) {
            engine::scene::Destroy(container.Object());
        } else {
            BasePool<T>::SetFree(container);
        }
    }
};

}  // namespace app
