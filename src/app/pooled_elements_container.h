#pragma once

#include <stdexcept>

#include "app/base_elements_container.h"
#include "widgets/i_pool.h"

namespace app {

// A concrete container's link to its pool: the creator sets Pool, SetFree resets the container
// (the most derived ToBaseState) and hands it back.
//   class MainMenuPageElementsContainer : public PooledElementsContainer<MainMenuPage…Container>
template <class TSelf>
class PooledElementsContainer : public BaseElementsContainer {
public:
    widgets::IPool<TSelf>* Pool() const { return _pool; }
    void SetPool(widgets::IPool<TSelf>* pool) { _pool = pool; }

    void SetFree() override {
        ToBaseState();
        if (_pool == nullptr) {
            throw std::logic_error("An elements container without a pool cannot be set free.");
        }
        _pool->SetFree(static_cast<TSelf&>(*this));
    }

private:
    widgets::IPool<TSelf>* _pool = nullptr;
};

}  // namespace app
