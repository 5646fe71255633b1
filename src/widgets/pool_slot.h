#pragma once

#include <map>

#include "widgets/i_pool.h"

namespace widgets {

// The pools registered in the current app context, by the slot they registered in.
std::map<const void*, void*>& RegisteredPools();

// Where a page class finds the pool of its elements containers: the pool puts itself here while
// it lives in the scene. What a slot holds belongs to the current app context, so each run and
// each test starts with none. Frame thread only.
//
//   static inline widgets::PoolSlot<MainMenuPageElementsContainer> Pool;
//   if (Pool == nullptr) { ... }  Pool->GetFree();
template <class T>
class PoolSlot {
public:
    PoolSlot() = default;
    PoolSlot(const PoolSlot&) = delete;
    PoolSlot& operator=(const PoolSlot&) = delete;

    PoolSlot& operator=(IPool<T>* pool) {
        if (pool != nullptr) {
            RegisteredPools()[this] = pool;
        } else {
            RegisteredPools().erase(this);
        }
        return *this;
    }
    IPool<T>* Get() const {
        auto& pools = RegisteredPools();
        auto found = pools.find(this);
        return found == pools.end() ? nullptr : static_cast<IPool<T>*>(found->second);
    }
    operator IPool<T>*() const { return Get(); }
    IPool<T>* operator->() const { return Get(); }
};

}  // namespace widgets
