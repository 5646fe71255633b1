#include "loaders/transfer_status.h"

#include <stdexcept>

#include "engine/core/analytics.h"
#include "engine/core/log.h"

namespace loaders {

LoadStatus TransferStatus::Of(const LoadResult& result) {
    if (result.ResponseCode == 200 && result.Outcome != platform::web::TransferOutcome::Completed) {
        engine::core::Log::Error(result.LogText());
        // A full device is the user's to mend, not a fault to report; telling them the
        // connection failed would send them after the wrong cause.
        if (result.Outcome == platform::web::TransferOutcome::DiskFull) {
            return LoadStatus::DiskFull;
        }
        if (result.Outcome == platform::web::TransferOutcome::Damaged) {
            engine::core::Analytics::ReportUnhandledException(std::runtime_error(result.LogText()));
            return LoadStatus::DamagedDownload;
        }
        engine::core::Analytics::ReportUnhandledException(
            std::runtime_error("200 " + result.Error.value_or("")));
        return LoadStatus::ConnectionError;
    }
    return result.ToLoadResult();
}

}  // namespace loaders
