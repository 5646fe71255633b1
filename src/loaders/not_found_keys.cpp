/*
 * Keeps one mutex-guarded table of counts per app context, written by Record and read by
 * IsGivenUp.
 */
#include "loaders/not_found_keys.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/service_slots.h"

namespace loaders {

namespace {

struct Counts {
    std::mutex mutex;
    std::unordered_map<std::string, int> answers;
};

Counts& State() {
    return engine::core::ServiceSlots::App().Get<Counts>();
}

}  // namespace

void NotFoundKeys::Record(std::string_view key) {
    Counts& counts = State();
    std::lock_guard lock(counts.mutex);
    ++counts.answers[std::string(key)];
}

bool NotFoundKeys::IsGivenUp(std::string_view key) {
    Counts& counts = State();
    std::lock_guard lock(counts.mutex);
    auto found = counts.answers.find(std::string(key));
    // With MaxRetries 3, counts of 1 to 3 still allow a request; the fourth 404 gives the key up.
    return found != counts.answers.end() && found->second > MaxRetries;
}

}  // namespace loaders
