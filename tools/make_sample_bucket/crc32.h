#pragma once

#include <cstdint>
#include <string_view>

namespace tools::make_sample_bucket {

// The CRC-32 of ZIP and PNG (reflected polynomial 0xEDB88320).
class Crc32 {
public:
    static std::uint32_t Of(std::string_view bytes);
    void Update(std::string_view bytes);
    std::uint32_t Value() const { return ~_state; }

private:
    std::uint32_t _state = 0xFFFFFFFFu;
};

}  // namespace tools::make_sample_bucket
