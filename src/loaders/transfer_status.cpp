#include "loaders/transfer_status.h"

#include <stdexcept>

#include "engine/core/analytics.h"
#include "engine/core/log.h"

namespace loaders {

LoadStatus TransferStatus::Of(const LoadResult& result) {
    if (result.ResponseCode == 200 && result.Error && !result.Error->empty()) {
        const std::string text = "200 " + *result.Error;
        engine::core::Log::Error(text + " " + result.UrlToFile);
        // A full device is the user's to mend, not a fault to report; telling them the
        // connection failed would send them after the wrong cause.
        if (result.Error->find("Disk full") != std::string::npos) {
            return LoadStatus::DiskFull;
        }
        engine::core::Analytics::ReportUnhandledException(std::runtime_error(text));
        return LoadStatus::ConnectionError;
    }
    return result.ToLoadResult();
}

}  // namespace loaders
