#pragma once

#include <stdexcept>

#include "app/i_creation.h"
#include "app/i_pool.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace app {

// Makes new elements containers of one page class from the container template: instantiates it
// (the container's creation hook runs during that) and gives the new container this creator's
// pool (looked up on the creator's own object on first use). T derives from
// PooledElementsContainer<T>.
template <class T>
class BaseCreator : public engine::scene::Component, public ICreation<T> {
public:
    // Scene-set: builds one container tree whose root carries T.
    engine::scene::Template containerTemplate;

    IPool<T>* Pool() override {
        if (_pool == nullptr) {
            _pool = Object().template GetComponent<IPool<T>>();
        }
        return _pool;
    }
    void SetPool(IPool<T>* pool) override { _pool = pool; }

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
    IPool<T>* _pool = nullptr;
};

}  // namespace app
