#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "loaders/load_status.h"

namespace loaders {

// The contract of everything that loads: started, watched, asked, cancelled. Every outcome is a
// LoadStatus; all of it happens on the frame thread. File loaders keep these rules:
//   1. Load() while IsLoading() completes at once with InProgress and raises nothing.
//   2. Otherwise OnLoadingStart is raised first, inside Load().
//   3. OnProgressUpdate carries whole percents; never the same value twice in a row within one
//      transfer, and every transfer starts again from its own first value.
//   4. Success: PathToLoadedFile is set, then OnSuccessLoadEnd, then OnLoadEnd(Success).
//   5. Any other outcome: only OnLoadEnd(status); PathToLoadedFile keeps its value.
//   6. IsLoaded(): PathToLoadedFile is set and a file exists there; Load() then transfers nothing.
//   7. Cancel() ends a running transfer or wait with Cancel; on an idle loader it does nothing.
//   8. A loader can be loaded again after any outcome.
// A loader must outlive the Load() it runs; one destroyed while loading aborts its transfer and
// its Load() ends with Cancel, raising nothing.
class ILoader {
public:
    virtual ~ILoader() = default;

    engine::core::Event<> OnLoadingStart;
    engine::core::Event<int32_t> OnProgressUpdate;
    engine::core::Event<LoadStatus> OnLoadEnd;
    engine::core::Event<> OnSuccessLoadEnd;

    virtual bool IsLoading() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual engine::core::Task<LoadStatus> Load() = 0;
    virtual void Cancel() = 0;
};

}  // namespace loaders
