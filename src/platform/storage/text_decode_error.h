#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform::storage {

// A byte sequence that the text's encoding cannot hold.
class TextDecodeError : public std::runtime_error {
public:
    TextDecodeError(const std::string& message, size_t offset)
        : std::runtime_error(message), _offset(offset) {}

    // Offset of the bad sequence in the file, byte-order mark included.
    size_t Offset() const { return _offset; }

private:
    size_t _offset;
};

}  // namespace platform::storage
