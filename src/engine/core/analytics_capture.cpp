/*
 * Keeps a copy of each report submitted between construction and destruction. The constructor
 * enters the object in the list of Analytics, whose reporting thread then calls Append, so a mutex
 * guards the reports against readers on other threads.
 */
#include "engine/core/analytics_capture.h"

#include <algorithm>
#include <utility>

#include "engine/core/analytics.h"

namespace engine::core {

AnalyticsCapture::AnalyticsCapture() {
    Analytics::AddCapture(this);
}

AnalyticsCapture::~AnalyticsCapture() {
    // Waits for the lock held during delivery, so no Append is still running when the members are
    // destroyed.
    Analytics::RemoveCapture(this);
}

std::vector<AnalyticsReport> AnalyticsCapture::Reports() const {
    std::lock_guard lock(_mutex);
    return _reports;
}

size_t AnalyticsCapture::Count() const {
    std::lock_guard lock(_mutex);
    return _reports.size();
}

size_t AnalyticsCapture::Count(std::string_view kind) const {
    std::lock_guard lock(_mutex);
    return std::count_if(_reports.begin(), _reports.end(),
                         [kind](const AnalyticsReport& report) { return report.kind == kind; });
}

void AnalyticsCapture::Clear() {
    std::lock_guard lock(_mutex);
    _reports.clear();
}

void AnalyticsCapture::Append(AnalyticsReport report) {
    std::lock_guard lock(_mutex);
    _reports.push_back(std::move(report));
}

}  // namespace engine::core
