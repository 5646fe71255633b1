#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/storage/fault_rule.h"
#include "platform/storage/file_operation.h"

namespace platform::storage {

// The test seam of the file calls. Tests run as root, so file modes cannot make a call fail;
// instead every file call asks the injector first and fails with the rule's error number, which
// then goes through the same error mapping as a real failure. Thread safe: the network thread's
// download writes ask it too. Without rules a check is one atomic load.
class FaultInjector {
public:
    static FaultInjector& Instance();

    int Add(FaultRule rule);
    void Remove(int id);
    void Clear();
    // How many calls a rule has failed so far.
    int HitCount(int id) const;

    // The error number the call must fail with, or 0.
    int Check(FileOperation operation, const std::filesystem::path& path);

    // A free space that FileSystem::FreeSpace reports instead of the device's; none: the real
    // one.
    void SetFreeSpace(std::optional<uint64_t> bytes);
    std::optional<uint64_t> FreeSpace() const;

private:
    struct Entry {
        int id;
        FaultRule rule;
        int seen = 0;
        int hits = 0;
    };

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    std::atomic<bool> _isArmed{false};
    std::optional<uint64_t> _freeSpace;
    int _nextId = 1;
};

}  // namespace platform::storage
