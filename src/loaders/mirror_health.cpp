/*
 * Counts failures per base address in a map where a missing entry means zero, so one answer wipes
 * the whole count.
 */
#include "loaders/mirror_health.h"

#include <algorithm>

#include "engine/core/service_slots.h"

namespace loaders {

MirrorHealth& MirrorHealth::Instance() {
    return engine::core::ServiceSlots::App().Get<MirrorHealth>();
}

std::vector<std::string> MirrorHealth::Order(std::vector<std::string> bases) const {
    // With counts 2, 0, 0 for a, b, c the order is b, c, a.
    std::stable_sort(bases.begin(), bases.end(), [this](const auto& a, const auto& b) {
        return RecentFailures(a) < RecentFailures(b);
    });
    return bases;
}

void MirrorHealth::Failed(const std::string& base) {
    ++_failures[base];
}

void MirrorHealth::Answered(const std::string& base) {
    _failures.erase(base);
}

int32_t MirrorHealth::RecentFailures(const std::string& base) const {
    auto found = _failures.find(base);
    return found == _failures.end() ? 0 : found->second;
}

}  // namespace loaders
