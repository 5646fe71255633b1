#pragma once

#include <cstdint>
#include <filesystem>

namespace testing_support {

// Real picture files for tests of everything that decodes pictures.
class PictureFiles {
public:
    // A PNG of width × height pixels of one colour (its folder is created).
    static void WritePng(const std::filesystem::path& path, int width, int height,
                         uint32_t rgba = 0x3080C0FF);
};

}  // namespace testing_support
