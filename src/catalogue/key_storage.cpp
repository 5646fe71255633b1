/*
 * Copies texts end to end into the newest block. A full block is left as it is and a new one is
 * opened, so views already handed out keep their address.
 */
#include "catalogue/key_storage.h"

#include <algorithm>
#include <cstring>

namespace catalogue {

KeyStorage::KeyStorage(size_t expectedBytes) {
    if (expectedBytes > 0) {
        AddBlock(expectedBytes);
    }
}

void KeyStorage::AddBlock(size_t size) {
    _blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    _next = _blocks.back().get();
    _left = size;
}

std::string_view KeyStorage::Add(std::string_view text) {
    if (text.empty()) {
        return std::string_view();
    }
    if (text.size() > _left) {
        // With 200,000 bytes stored, a 10-byte text that no longer fits opens a block of 200,000,
        // so the number of blocks grows slowly.
        AddBlock(std::max({text.size(), _size, MinimumBlock}));
    }
    std::memcpy(_next, text.data(), text.size());
    std::string_view stored(_next, text.size());
    _next += text.size();
    _left -= text.size();
    _size += text.size();
    return stored;
}

}  // namespace catalogue
