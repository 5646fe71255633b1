/*
 * Keeps the pools type-erased, so that PoolSlot<T> of any T can share one map.
 */
#include "widgets/pool_slot.h"

#include "engine/core/service_slots.h"

namespace widgets {

namespace {

struct Pools {
    std::map<const void*, void*> bySlot;
};

}  // namespace

std::map<const void*, void*>& RegisteredPools() {
    return engine::core::ServiceSlots::App().Get<Pools>().bySlot;
}

}  // namespace widgets
