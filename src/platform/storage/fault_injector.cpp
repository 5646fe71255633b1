/*
 * Decides from a list of rules, kept in the order they were added, whether a file call has to
 * fail. Add, Remove and Clear change the list under the mutex and keep _isArmed true exactly while
 * it holds a rule, which lets Check skip the lock otherwise. The free space override is separate
 * and does not arm Check.
 */
#include "platform/storage/fault_injector.h"

#include <algorithm>

#include "engine/core/service_slots.h"

namespace platform::storage {

FaultInjector& FaultInjector::Instance() {
    return engine::core::ServiceSlots::App().Get<FaultInjector>();
}

int FaultInjector::Add(FaultRule rule) {
    std::lock_guard lock(_mutex);
    // Clear does not reset the counter, so an old id cannot hit a newer rule.
    const int id = _nextId++;
    _entries.push_back({id, std::move(rule)});
    _isArmed = true;
    return id;
}

void FaultInjector::Remove(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_entries, [id](const Entry& entry) { return entry.id == id; });
    _isArmed = !_entries.empty();
}

void FaultInjector::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
    _isArmed = false;
    _freeSpace.reset();
}

void FaultInjector::SetFreeSpace(std::optional<uint64_t> bytes) {
    std::lock_guard lock(_mutex);
    _freeSpace = bytes;
}

std::optional<uint64_t> FaultInjector::FreeSpace() const {
    std::lock_guard lock(_mutex);
    return _freeSpace;
}

int FaultInjector::HitCount(int id) const {
    std::lock_guard lock(_mutex);
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [id](const Entry& entry) { return entry.id == id; });
    return found == _entries.end() ? 0 : found->hits;
}

int FaultInjector::Check(FileOperation operation, const std::filesystem::path& path) {
    if (!_isArmed.load(std::memory_order_relaxed)) {
        return 0;
    }
    std::lock_guard lock(_mutex);
    const std::string text = path.string();
    for (auto& entry : _entries) {
        const FaultRule& rule = entry.rule;
        if (rule.operation != FileOperation::Any && rule.operation != operation) {
            continue;
        }
        if (!rule.pathFragment.empty() && text.find(rule.pathFragment) == std::string::npos) {
            continue;
        }
        // With skipCount 2 and failCount 1, the first two matching calls pass here, the third
        // fails, and later ones pass at the test of hits below.
        if (entry.seen++ < rule.skipCount) {
            continue;
        }
        if (rule.failCount >= 0 && entry.hits >= rule.failCount) {
            continue;
        }
        ++entry.hits;
        // The first rule that fires ends the search, so the rules after it do not count this call
        // as seen.
        return rule.errorNumber;
    }
    return 0;
}

}  // namespace platform::storage
