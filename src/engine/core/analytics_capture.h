#pragma once

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/analytics_report.h"

namespace engine::core {

// Collects every analytics report made while it lives (tests). Captures nest: each sees all.
class AnalyticsCapture {
public:
    AnalyticsCapture();
    ~AnalyticsCapture();
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    std::vector<AnalyticsReport> Reports() const;
    size_t Count() const;
    // Reports of this kind ("unhandled_exception", "error").
    size_t Count(std::string_view kind) const;
    void Clear();

    void Append(AnalyticsReport report);

private:
    mutable std::mutex _mutex;
    std::vector<AnalyticsReport> _reports;
};

}  // namespace engine::core
