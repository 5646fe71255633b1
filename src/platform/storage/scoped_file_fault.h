/*
 * Ties a FaultInjector rule to a scope: the constructor adds it and keeps its id, the destructor
 * removes it by that id.
 */
#pragma once

#include "platform/storage/fault_injector.h"
#include "platform/storage/fault_rule.h"

namespace platform::storage {

// Injects a fault for as long as it lives.
class ScopedFileFault {
public:
    explicit ScopedFileFault(FaultRule rule)
        : _id(FaultInjector::Instance().Add(std::move(rule))) {}
    ~ScopedFileFault() { FaultInjector::Instance().Remove(_id); }
    // A copy would remove the shared id while the other object still relies on it.
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    int HitCount() const { return FaultInjector::Instance().HitCount(_id); }

private:
    int _id;
};

}  // namespace platform::storage
