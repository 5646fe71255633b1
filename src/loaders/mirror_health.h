#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loaders {

// How the mirrors of the content server have done in this run, shared by every file loader: a
// server that failed to answer (no connection, a time-out, a 5xx) is asked after the ones that
// failed less since their last answer. Frame thread only.
class MirrorHealth {
public:
    static MirrorHealth& Instance();

    // The base addresses, fewest recent failures first; ties keep the configured order.
    std::vector<std::string> Order(std::vector<std::string> bases) const;
    void Failed(const std::string& base);
    void Answered(const std::string& base);
    int32_t RecentFailures(const std::string& base) const;
    void Clear() { _failures.clear(); }

private:
    std::map<std::string, int32_t> _failures;
};

}  // namespace loaders
