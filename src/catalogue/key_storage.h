#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace catalogue {

// The text of the keys of one parsed catalogue index, in large blocks instead of one heap string
// per key: an index of 100,000 entries holds about a million keys, and their separate
// allocations and frees cost more than the whole validating parse. Append-only; a view that Add
// returns stays valid as long as the storage lives.
class KeyStorage {
public:
    // Room for `expectedBytes` in the first block: the parser passes the document's size, which
    // no sum of its unescaped strings can exceed, so one block holds them all. Pages that are
    // never written cost no memory.
    explicit KeyStorage(size_t expectedBytes = 0);
    KeyStorage(const KeyStorage&) = delete;
    KeyStorage& operator=(const KeyStorage&) = delete;

    std::string_view Add(std::string_view text);
    // Bytes written so far.
    size_t Size() const { return _size; }

private:
    static constexpr size_t MinimumBlock = 64 * 1024;

    void AddBlock(size_t size);

    std::vector<std::unique_ptr<char[]>> _blocks;
    char* _next = nullptr;
    size_t _left = 0;
    size_t _size = 0;
};

}  // namespace catalogue
