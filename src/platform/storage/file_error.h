#pragma once

#include <exception>
#include <filesystem>
#include <string_view>

namespace platform::storage {

// Turns an OS error number into the exception kind the app classifies:
//   EACCES, EPERM, EROFS     -> AccessDeniedError
//   ENOSPC, EDQUOT           -> IOError, storage full, message "Disk full. Path <path>"
//   anything else            -> IOError ("<strerror> (error N). Path: <path>")
class FileError {
public:
    static std::exception_ptr Make(int errorNumber, const std::filesystem::path& path,
                                   std::string_view operation = {});
    [[noreturn]] static void Throw(int errorNumber, const std::filesystem::path& path,
                                   std::string_view operation = {});
};

}  // namespace platform::storage
