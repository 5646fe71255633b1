#pragma once

#include <string_view>

namespace loaders {

// The keys the content server answered 404 for in this run (this app context), with how often.
// A file missing from the bucket does not appear by asking again and again: after the first 404
// a key is asked for at most MaxRetries more times a run. Thread safe.
class NotFoundKeys {
public:
    static constexpr int MaxRetries = 3;

    static void Record(std::string_view key);
    // True once the key has had 1 + MaxRetries answers of 404 this run.
    static bool IsGivenUp(std::string_view key);
};

}  // namespace loaders
