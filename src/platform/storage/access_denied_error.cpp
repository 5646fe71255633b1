/*
 * Stores the error number and the path beside the message, so handlers need not parse the text.
 */
#include "platform/storage/access_denied_error.h"

namespace platform::storage {

AccessDeniedError::AccessDeniedError(const std::string& message, int errorNumber,
                                     std::filesystem::path path)
    : std::runtime_error(message), _errorNumber(errorNumber), _path(std::move(path)) {}

}  // namespace platform::storage
