/*
 * Maps a transfer's response code, and for code 0 its error text, to a LoadStatus.
 */
#include "loaders/load_result.h"

#include <stdexcept>

#include "engine/core/analytics.h"
#include "engine/core/log.h"

namespace loaders {

LoadStatus LoadResult::ToLoadResult() const {
    if (ResponseCode == 200) {
        return LoadStatus::Success;
    }
    const std::string error = Error.value_or("");
    // Code 0 with any other text, such as a failed connection, falls through to ConnectionError.
    if (ResponseCode == 0 && error.find("Request aborted") != std::string::npos) {
        return LoadStatus::Cancel;
    }
    if (ResponseCode == 403 || ResponseCode == 500 || ResponseCode == 502) {
        return LoadStatus::InternalError;
    }
    const std::string code = std::to_string(ResponseCode);
    // The log entry carries the address; the report below leaves it out.
    engine::core::Log::Error(code + " " + error + " " + UrlToFile);
    engine::core::Analytics::ReportUnhandledException(std::runtime_error(code + " " + error));
    return LoadStatus::ConnectionError;
}

}  // namespace loaders
