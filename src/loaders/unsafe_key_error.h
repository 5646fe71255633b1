#pragma once

#include <stdexcept>
#include <string>

namespace loaders {

// A key from the catalogue index that must not become a path (see KeyPath). It is neither an
// I/O nor an access failure, so the loaders log and report it as an unclassified error.
class UnsafeKeyError : public std::invalid_argument {
public:
    explicit UnsafeKeyError(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace loaders
