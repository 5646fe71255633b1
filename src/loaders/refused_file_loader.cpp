/*
 * Ends a load inside the call with an already finished task. The UnsafeKeyError is built to be
 * logged and reported, not thrown, so callers see a status.
 */
#include "loaders/refused_file_loader.h"

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "loaders/unsafe_key_error.h"

namespace loaders {

engine::core::Task<LoadStatus> RefusedFileLoader::Load() {
    OnLoadingStart.Raise();
    const UnsafeKeyError refusal(_reason);
    engine::core::Log::Exception(refusal);
    engine::core::Analytics::ReportUnhandledException(refusal);
    OnLoadEnd.Raise(LoadStatus::UnknownError);
    return engine::core::Task<LoadStatus>::FromResult(LoadStatus::UnknownError);
}

}  // namespace loaders
