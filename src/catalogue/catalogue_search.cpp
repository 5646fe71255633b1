/*
 * Lets only the latest search deliver: each Search cancels the run before it and starts a
 * coroutine that waits, queries, and raises the results if its token is still live. A run owns its
 * query, index and token, so a later SetIndex does not disturb it.
 */
#include "catalogue/catalogue_search.h"

#include "engine/core/delay.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_extensions.h"

namespace catalogue {

CatalogueSearch::~CatalogueSearch() {
    _source.Cancel();
}

void CatalogueSearch::Cancel() {
    _source.Cancel();
    // A cancelled source stays cancelled, so the next run needs a new one.
    _source = engine::core::CancellationSource();
}

void CatalogueSearch::Search(SearchQuery query) {
    Cancel();
    if (!_index) {
        return;
    }
    engine::core::TaskExtensions::DontIgnoreException(
        Run(this, std::move(query), _index, _source.Token()));
}

// `self` is touched only while the token is not cancelled: the destructor cancels it.
engine::core::Task<> CatalogueSearch::Run(CatalogueSearch* self, SearchQuery query,
                                          std::shared_ptr<SearchIndex> index,
                                          engine::core::CancellationToken token) {
    try {
        auto wait = engine::core::Delay(Debounce, token);
        co_await wait;
        auto asked = index->QueryAsync(query, token);
        std::vector<uint32_t> items = co_await asked;
        // A query can complete although it was cancelled meanwhile; its results are dropped here.
        if (!token.IsCancellationRequested()) {
            self->OnResults.Raise(query, items);
        }
    } catch (const engine::core::OperationCanceledError&) {
        // superseded
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
    }
}

}  // namespace catalogue
