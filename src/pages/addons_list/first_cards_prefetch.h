#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/cancellation_source.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "loaders/i_file_loader.h"

namespace catalogue {
class AddonPageDataStorage;
}

namespace pages::addons_list {

// Fetches the names and previews of the cards that a list opened now shows first (the store's
// first items: a new list starts unfiltered, in store order) while the menu is up, so the list
// opens with them instead of spinners. Each loader is held until the hold runs out (a failed
// one until its load ends): a card that asks meanwhile gets the same loader, joins its load or
// takes what it has read, and later cards find the files in the cache. Loaders of files already
// in the cache are not held. One per run.
class FirstCardsPrefetch {
public:
    // Two rows of the widest grid, more than an upright phone shows.
    static constexpr size_t kCards = 6;
    // Offline, a restarting load would go on asking for a list that may never open.
    static constexpr std::chrono::seconds kHold{30};

    static FirstCardsPrefetch& Instance();

    // Lets go of an earlier start's loaders first.
    void Start(catalogue::AddonPageDataStorage& storage);
    // Drops every hold: a load that nothing else holds is cancelled with its loader.
    void Stop();
    size_t HeldCount() const { return _held.size(); }

private:
    engine::core::Task<> Load(std::weak_ptr<loaders::IFileLoader> weak);
    engine::core::Task<> StopAfterHold(engine::core::CancellationToken token);
    void Release(const loaders::IFileLoader* loader);

    std::vector<std::shared_ptr<loaders::IFileLoader>> _held;
    std::optional<engine::core::CancellationSource> _holdTimer;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace pages::addons_list
