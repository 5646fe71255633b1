#pragma once

#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace app {

// Makes new elements containers of one page class from the container template: instantiates it
// (the container's creation hook runs during that) and gives the new container this creator's
// pool (looked up on the creator's own object on first use). T derives from
// PooledElementsContainer<T>.
template <class T>
class BaseCreator : public engine::scene::Component, public widgets::ICreation<T> {
public:
    // Scene-set: builds one container tree whose root carries T.
    engine::scene::Template containerTemplate;

    widgets::IPool<T>* Pool() override {
        if (_pool == nullptr) {
            _pool = Object().template GetComponent<widgets::IPool<T>>();
        }
        return _pool;
    }
    void SetPool(widgets::IPool<T>* pool) override { _pool = pool; }

    // std::logic_error when there is no template or its root carries no T.
    T& Create() override {
        if (!containerTemplate) {
            throw std::logic_error("A page creator has no container template.");
        }
        engine::scene::SceneObject& root = engine::scene::Instantiate(containerTemplate);
        T* container = root.GetComponent<T>();
        if (container == nullptr) {
            engine::scene::Destroy(root);
            throw std::logic_error("The container template of '" + root.Name() +
                                   "' has no elements container on its root.");
        }
        container->SetPool(Pool());
        return *container;
    }

private:
    widgets::IPool<T>* _pool = nullptr;
};

}  // namespace app
