/*
 * Reduces a finished transfer to a LoadStatus, logging failures on the way; each call of
 * ToLoadResult() on a failed result logs it again.
 */
#include "loaders/load_result.h"

#include <stdexcept>

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "platform/web/redacted_url.h"

namespace loaders {

std::string LoadResult::LogText() const {
    // Without an error text the two spaces stay next to each other, as in "404", two spaces,
    // address.
    return std::to_string(ResponseCode) + " " + Error.value_or("") + " " +
           platform::web::RedactedUrl::Of(UrlToFile);
}

LoadStatus LoadResult::ToLoadResult() const {
    // A 304 counts only when the web layer also saw NotModified; otherwise it falls through to
    // ConnectionError.
    if (ResponseCode == 200 ||
        (ResponseCode == 304 && Outcome == platform::web::TransferOutcome::NotModified)) {
        return LoadStatus::Success;
    }
    if (ResponseCode == 0 && Outcome == platform::web::TransferOutcome::Aborted) {
        return LoadStatus::Cancel;
    }
    // A server fault is not reported as ours, but it must leave a trace to be found by.
    if (ResponseCode == 403 || ResponseCode == 500 || ResponseCode == 502) {
        engine::core::Log::Error(LogText());
        return LoadStatus::InternalError;
    }
    engine::core::Log::Error(LogText());
    // Unlike the log entry, the report leaves out the address.
    engine::core::Analytics::ReportUnhandledException(
        std::runtime_error(std::to_string(ResponseCode) + " " + Error.value_or("")));
    return LoadStatus::ConnectionError;
}

}  // namespace loaders
