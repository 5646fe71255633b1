#pragma once

#include <filesystem>

namespace platform::shell {

// Asks the system to open a file with the application registered for its type. Returns when
// the file was handed over; throws ContentOpenerError otherwise.
class IContentOpener {
public:
    virtual ~IContentOpener() = default;

    virtual void Open(const std::filesystem::path& absolutePath) = 0;
};

}  // namespace platform::shell
