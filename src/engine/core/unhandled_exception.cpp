#include "engine/core/unhandled_exception.h"

#include "engine/core/already_reported_error.h"

#include "engine/core/analytics.h"
#include "engine/core/log.h"

namespace engine::core {

void ReportUnhandledException(std::exception_ptr error) noexcept {
    try {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
        } catch (const AlreadyReportedError&) {
            return;
        } catch (...) {
        }
        Log::Exception(error);
        Analytics::ReportUnhandledException(error);
    } catch (...) {
        // A guard of last resort must not throw from its catch block (an allocation failure).
    }
}

}  // namespace engine::core
