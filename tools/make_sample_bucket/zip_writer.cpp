/*
 * Builds a ZIP archive in one growing string. Adding a file checks its name and the size limits,
 * then appends a local header, the name and the raw bytes, and records the checksum, size and
 * offset in an entry list. Finishing copies that string and appends a central directory made from
 * the list, then the end record that locates the directory. The directory repeats values from the
 * local headers, so the two layouts must change together.
 */
#include "zip_writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "crc32.h"

namespace tools::make_sample_bucket {

namespace {

constexpr std::uint16_t kVersionNeeded = 10;            // 1.0: stored entries
constexpr std::uint16_t kVersionMadeBy = 3u << 8 | 20;  // Unix, 2.0
constexpr std::uint16_t kUtf8NamesFlag = 1u << 11;
constexpr std::uint16_t kDosTime = 12u << 11;                          // 12:00:00
constexpr std::uint16_t kDosDate = (2024 - 1980) << 9 | 1u << 5 | 1u;  // 2024-01-01
constexpr std::uint32_t kRegularFileMode = 0100644u;

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Low half first gives little-endian order on any host: 0x04034b50 becomes the bytes 50 4B 03 04.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

void CheckName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("bad ZIP entry name: " + std::string(name));
    }
    std::size_t start = 0;
    // The last part sets end to name.size(), so start becomes one past it and the loop stops. For
    // "a/b", start goes 0, 2, 4.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            throw std::invalid_argument("bad ZIP entry name: " + std::string(name));
        }
        start = end + 1;
    }
}

}  // namespace

void ZipWriter::AddFile(std::string_view name, std::string_view content) {
    CheckName(name);
    for (const Entry& entry : _entries) {
        if (entry.name == name) {
            throw std::invalid_argument("duplicate ZIP entry: " + std::string(name));
        }
    }
    // Testing content.size() alone first keeps the sum below from wrapping. Every check runs
    // before the first append, so a rejected file leaves the archive unchanged.
    constexpr auto kLimit = std::numeric_limits<std::uint32_t>::max() / 2;
    if (content.size() > kLimit || _data.size() + content.size() > kLimit || name.size() > 0xFFFF ||
        _entries.size() >= 0xFFFF) {
        throw std::invalid_argument("ZIP archive too large for the classic format");
    }
    // The offset must be taken before the header is appended, since it points to the header's
    // signature. After a first file "a.txt" of 3 bytes, the next offset is 30 + 5 + 3 = 38.
    const Entry entry{std::string(name), Crc32::Of(content),
                      static_cast<std::uint32_t>(content.size()),
                      static_cast<std::uint32_t>(_data.size())};
    Put32(_data, 0x04034b50u);
    Put16(_data, kVersionNeeded);
    Put16(_data, kUtf8NamesFlag);
    Put16(_data, 0);  // stored
    Put16(_data, kDosTime);
    Put16(_data, kDosDate);
    Put32(_data, entry.crc);
    Put32(_data, entry.size);  // compressed size = size when stored
    Put32(_data, entry.size);
    Put16(_data, static_cast<std::uint16_t>(entry.name.size()));
    Put16(_data, 0);  // no extra field
    _data += entry.name;
    _data += content;
    _entries.push_back(entry);
}

// Works on a copy, so more files can be added afterwards and a later call includes them.
std::string ZipWriter::Finish() const {
    std::string out = _data;
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    for (const Entry& entry : _entries) {
        Put32(out, 0x02014b50u);
        Put16(out, kVersionMadeBy);
        Put16(out, kVersionNeeded);
        Put16(out, kUtf8NamesFlag);
        Put16(out, 0);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, entry.crc);
        Put32(out, entry.size);
        Put32(out, entry.size);
        Put16(out, static_cast<std::uint16_t>(entry.name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        // The Unix mode sits in the high 16 bits, giving 0x81A40000; readers interpret it through
        // the Unix host byte in kVersionMadeBy.
        Put32(out, kRegularFileMode << 16);
        Put32(out, entry.offset);
        out += entry.name;
    }
    // Measured before the end record is appended, so it covers the directory alone.
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);
    const auto count = static_cast<std::uint16_t>(_entries.size());
    Put32(out, 0x06054b50u);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0);  // comment
    return out;
}

}  // namespace tools::make_sample_bucket
