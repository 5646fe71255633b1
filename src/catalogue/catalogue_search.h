#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/search_index.h"
#include "catalogue/search_query.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/event.h"
#include "engine/core/task.h"

namespace catalogue {

// Search as the user types, for the list page: each Search waits a short debounce on the
// engine clock, then queries the index on a worker; a newer Search (or Cancel) cancels the one
// before, so only the newest query's results arrive. Frame thread only.
class CatalogueSearch {
public:
    static constexpr std::chrono::milliseconds Debounce{150};

    CatalogueSearch() = default;
    ~CatalogueSearch();
    CatalogueSearch(const CatalogueSearch&) = delete;
    CatalogueSearch& operator=(const CatalogueSearch&) = delete;

    // The index to ask (null until one is built); a query under way keeps the old one.
    void SetIndex(std::shared_ptr<SearchIndex> index) { _index = std::move(index); }
    const std::shared_ptr<SearchIndex>& Index() const { return _index; }

    // Without an index, nothing is raised. A failing query writes one exception entry.
    void Search(SearchQuery query);
    void Cancel();

    // The query and its items, best first (SearchIndex::Query), on the frame thread.
    engine::core::Event<const SearchQuery&, const std::vector<uint32_t>&> OnResults;

private:
    static engine::core::Task<> Run(CatalogueSearch* self, SearchQuery query,
                                    std::shared_ptr<SearchIndex> index,
                                    engine::core::CancellationToken token);

    std::shared_ptr<SearchIndex> _index;
    engine::core::CancellationSource _source;
};

}  // namespace catalogue
