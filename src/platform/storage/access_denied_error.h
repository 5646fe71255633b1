#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform::storage {

// The file system refused access. Deliberately not an IOError: the loaders rank the two kinds
// separately, and an access refusal must never be taken for a full disk.
class AccessDeniedError : public std::runtime_error {
public:
    AccessDeniedError(const std::string& message, int errorNumber, std::filesystem::path path);

    int ErrorNumber() const { return _errorNumber; }
    const std::filesystem::path& Path() const { return _path; }

private:
    int _errorNumber;
    std::filesystem::path _path;
};

}  // namespace platform::storage
