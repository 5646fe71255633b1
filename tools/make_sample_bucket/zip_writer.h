#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools::make_sample_bucket {

// Builds a ZIP archive in memory with stored (uncompressed) entries. Every entry carries the same
// fixed time stamp so that one seed gives byte-identical archives.
class ZipWriter {
public:
    // name: a relative path with "/" between folders; a name that could escape the extraction
    // folder, a duplicate or an archive past the classic ZIP limits throws invalid_argument.
    void AddFile(std::string_view name, std::string_view content);
    std::string Finish() const;

private:
    struct Entry {
        std::string name;
        std::uint32_t crc;
        std::uint32_t size;
        std::uint32_t offset;
    };

    std::string _data;
    std::vector<Entry> _entries;
};

}  // namespace tools::make_sample_bucket
