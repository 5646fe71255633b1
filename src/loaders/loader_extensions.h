#pragma once

#include <functional>

#include "engine/core/task.h"
#include "loaders/i_loader.h"
#include "loaders/load_status.h"

namespace loaders {

class LoaderExtensions {
public:
    // Load(), for a view that shows what one loader fetches, when an earlier view of the same
    // item may still be loading it (a page reopened while its closing page slides out, a card
    // recycled and attached again). Load() would answer that at once with InProgress and no
    // events, and the view would wait for ever. Instead the running load is waited for; when it
    // ended without the file (the closing view cancelled it) and `isStillWanted` says so, a load
    // of this view's own follows in the next frame. Idle loaders are simply loaded.
    static engine::core::Task<LoadStatus> LoadOrJoin(ILoader& loader,
                                                     std::function<bool()> isStillWanted);

    // The steps of a view that shows one loader's file: when the file is not there yet,
    // `showLoading` (may be empty) puts the view into its loading state and the load is joined
    // or started (LoadOrJoin); after a load the view goes on only if `isStillWanted`. Then, if
    // the file is there, `read` reads and shows it, and its failure passes out. A load that ends
    // without the file leaves the view as it is, unreported.
    static engine::core::Task<> LoadOrJoinThenRead(ILoader& loader,
                                                   std::function<bool()> isStillWanted,
                                                   std::function<void()> showLoading,
                                                   std::function<engine::core::Task<>()> read);
};

}  // namespace loaders
