/*
 * Builds the I/O exception and sorts its error number into a condition.
 */
#include "platform/storage/io_error.h"

#include <cerrno>

namespace platform::storage {

IOError::IOError(const std::string& message, int errorNumber, std::filesystem::path path)
    : std::runtime_error(message), _errorNumber(errorNumber), _path(std::move(path)) {}

// Derived from the number on demand, so condition and number cannot disagree. An unlisted number,
// such as EIO, gives None.
IOCondition IOError::ConditionOf(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return IOCondition::StorageFull;
        case EINPROGRESS:
        case EAGAIN:
            return IOCondition::IOPending;
        default:
            return IOCondition::None;
    }
}

}  // namespace platform::storage
