/*
 * Builds the typed exception and its message for an OS error number. Make returns the exception
 * without raising it, so that it can be stored or handed on, and Throw raises what Make built.
 */
#include "platform/storage/file_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/storage/access_denied_error.h"
#include "platform/storage/io_error.h"

namespace platform::storage {

namespace {

std::string Describe(int errorNumber) {
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not live in the buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

std::string Prefix(std::string_view operation) {
    return operation.empty() ? std::string() : std::string(operation) + ": ";
}

}  // namespace

std::exception_ptr FileError::Make(int errorNumber, const std::filesystem::path& path,
                                   std::string_view operation) {
    const std::string where = path.string();
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS) {
        return std::make_exception_ptr(AccessDeniedError(
            Prefix(operation) + "Access to the path is denied. Path: " + where, errorNumber, path));
    }
    // Asking ConditionOf keeps this message in step with what IOError::Condition() later reports
    // for the same number.
    if (IOError::ConditionOf(errorNumber) == IOCondition::StorageFull) {
        return std::make_exception_ptr(
            IOError(Prefix(operation) + "Disk full. Path " + where, errorNumber, path));
    }
    // For example, operation "Sync" with EIO (5) on /a gives "Sync: Input/output error (error 5).
    // Path: /a".
    return std::make_exception_ptr(IOError(Prefix(operation) + Describe(errorNumber) + " (error " +
                                               std::to_string(errorNumber) + "). Path: " + where,
                                           errorNumber, path));
}

void FileError::Throw(int errorNumber, const std::filesystem::path& path,
                      std::string_view operation) {
    // Rethrowing from the pointer keeps the concrete type, so a handler for AccessDeniedError
    // still matches.
    std::rethrow_exception(Make(errorNumber, path, operation));
}

}  // namespace platform::storage
