#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/addon_name.h"
#include "catalogue/addon_page_data.h"
#include "catalogue/search_index.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/event.h"
#include "engine/core/task.h"

namespace catalogue {

class AddonPageDataStorage;

// The search index of the store's records, item i being the store's record i. Built on a
// worker whenever the store is filled or replaced (Rebuild), so nothing waits for it: until
// the first build ends, Index() is null. For entries without their own names, the index
// searches the names the app has loaded: the name files already in the cache folder when it is
// built (read on the worker, from earlier runs or earlier in this one) and those that cards read
// afterwards, also while it is still building. Frame thread only.
class StoreSearchIndex {
public:
    static StoreSearchIndex& Instance();

    StoreSearchIndex() = default;
    ~StoreSearchIndex();
    StoreSearchIndex(const StoreSearchIndex&) = delete;
    StoreSearchIndex& operator=(const StoreSearchIndex&) = delete;

    // Builds the index of the store's current records, its tables in the database at
    // databasePath (empty: in memory), the cached name files read from contentFolder (empty:
    // none). A build still running is cancelled, and the old index goes at once (its items are
    // the old records). A failed build writes one exception entry and leaves no index.
    void Rebuild(const AddonPageDataStorage& storage, std::filesystem::path databasePath,
                 std::filesystem::path contentFolder = {});
    // The same for the app's store, the database in the cache folder.
    void Rebuild();
    // Cancels a build under way (at exit: its worker job stops at its next check instead of
    // holding the exit up); the index already built stays.
    void CancelBuild();

    // The index of the records of the last Rebuild; null while none is built.
    const std::shared_ptr<SearchIndex>& Index() const { return _index; }
    // True while a build is under way.
    bool IsBuilding() const { return _isBuilding; }
    // The item of a record of the store at the last Rebuild (where its entry sits in the store's
    // entries); none for another record.
    std::optional<uint32_t> ItemOf(const AddonPageData& record) const;

    // A name the app has read for a record.
    void AddLoadedName(const AddonPageData& record, const AddonName& name);

    // After a build has ended and Index() is the new index.
    engine::core::Event<> OnIndexChanged;

private:
    static engine::core::Task<> Build(StoreSearchIndex* self,
                                      std::shared_ptr<const std::vector<AddonPageDataKeys>> keys,
                                      std::filesystem::path databasePath,
                                      std::filesystem::path contentFolder,
                                      engine::core::CancellationToken token);

    std::shared_ptr<SearchIndex> _index;
    // The store's entries at the last Rebuild: a record's item is where its entry sits in them.
    std::shared_ptr<const std::vector<AddonPageDataKeys>> _entries;
    // Names read while the index was building, given to it when it is ready.
    std::vector<std::pair<uint32_t, AddonName>> _pendingNames;
    bool _isBuilding = false;
    engine::core::CancellationSource _source;
};

}  // namespace catalogue
