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

// Makes FileSystem::FreeSpace report the given bytes for as long as it lives.
class ScopedFreeSpace {
public:
    explicit ScopedFreeSpace(uint64_t bytes) { FaultInjector::Instance().SetFreeSpace(bytes); }
    ~ScopedFreeSpace() { FaultInjector::Instance().SetFreeSpace(std::nullopt); }
    ScopedFreeSpace(const ScopedFreeSpace&) = delete;
    ScopedFreeSpace& operator=(const ScopedFreeSpace&) = delete;
};

}  // namespace platform::storage
