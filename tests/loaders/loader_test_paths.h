#pragma once

#include <cstdlib>
#include <filesystem>

namespace loaders::test {

// The source tree and its test data (tests/data), from the test environment when CTest sets it and
// otherwise found from this file's own place, so the tests also run straight from a shell.
inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("ADDON_SOURCE_DIR")) {
        return dir;
    }
    return std::filesystem::absolute(__FILE__).parent_path().parent_path().parent_path();
}

inline std::filesystem::path TestDataDir() {
    if (const char* dir = std::getenv("ADDON_TESTDATA_DIR")) {
        return dir;
    }
    return SourceDir() / "tests" / "data";
}

}  // namespace loaders::test
