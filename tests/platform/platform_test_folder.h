/*
 * Gives a test a folder of its own and small helpers to write and read whole files in it. The
 * object owns the folder: it is created in the constructor and deleted with its contents in the
 * destructor, so paths taken from it are good for its lifetime.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace platform_testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class PlatformTestFolder {
public:
    PlatformTestFolder() {
        // A process id can come round again after a crashed run left its folder behind, so a
        // random number is added to the name.
        std::random_device random;
        _path = std::filesystem::temp_directory_path() /
                ("platform-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~PlatformTestFolder() {
        // The overload with an error code does not throw for file system errors, which in a
        // destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // Two copies would own one folder, and the first destroyed would delete it under the other.
    PlatformTestFolder(const PlatformTestFolder&) = delete;
    PlatformTestFolder& operator=(const PlatformTestFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

    static void Write(const std::filesystem::path& path, std::string_view bytes) {
        // Lets a test write to a nested path without creating its folders first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so a test that must tell missing
        // from empty has to ask exists.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path _path;
};

}  // namespace platform_testing
