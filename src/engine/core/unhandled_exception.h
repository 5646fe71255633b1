#pragma once

#include <exception>

namespace engine::core {

// The last word on a failure that no code classified: an exception entry in the engine log, then
// the analytics SDK's unhandled-exception report; nothing for an AlreadyReportedError. Thread
// safe; never throws.
void ReportUnhandledException(std::exception_ptr error) noexcept;

}  // namespace engine::core
