#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/addon_page_data_storage.h"
#include "catalogue/catalogue_search.h"
#include "catalogue/item_records.h"
#include "catalogue/search_query.h"
#include "engine/core/event.h"
#include "engine/core/event_handle.h"
#include "engine/core/event_subscription.h"
#include "engine/scene/object_ref.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect.h"
#include "pages/addons_list/addons_list_search_bar.h"

namespace pages::addons_list {

// What the list page shows: the whole store in its order while nothing is asked (no text,
// "All", shuffled), else the store's search index's answer to the field's text, the chosen
// chip and the sort, in the same recycling list (so the ads between cards are counted over
// the results). A change asks again after the search's debounce and cancels the earlier
// question; until the index is built the whole store stays shown, and the question is asked
// once it is. A result with nothing in it shows the "Nothing found" notice. Frame thread only.
class AddonsListSearch {
public:
    AddonsListSearch(AddonsListSearchBar& bar, AddonsListDynamicScrollRect& list);
    // The controls back to their first state, without listeners.
    ~AddonsListSearch();
    AddonsListSearch(const AddonsListSearch&) = delete;
    AddonsListSearch& operator=(const AddonsListSearch&) = delete;

    // The store to show and search; shows all of it.
    void SetStorage(catalogue::AddonPageDataStorage& storage);

    const catalogue::SearchQuery& Query() const { return _query; }
    bool HasText() const;
    // True while the list shows a search's answer rather than the whole store.
    bool IsFiltered() const { return _isFiltered; }
    // Empties the field, which asks again at once (the whole store, unless a chip or the sort
    // still asks for less).
    void ClearText();
    // The store or its index was replaced: the list follows the new one.
    void Refresh();

    // True while the favourites chip is chosen: the list shows the favourites only (those the
    // catalogue has, then, without search text, those it has dropped, greyed out).
    bool IsShowingFavourites() const { return _isFavourites; }

    // After the list has been given a new set of items.
    engine::core::Event<> OnShownChanged;

private:
    bool IsPlain() const;
    void ChooseChip(size_t chip);
    void ApplyLanguage();
    void Ask();
    // Whether the list holds exactly the store's records, in its order.
    bool IsShowingStore() const;
    void ShowAll();
    void Show(const std::vector<uint32_t>& items);
    void ShowFavourites();
    // Each favourite's key, and the record of each favourite that left the catalogue.
    std::unordered_set<std::string> FavouriteKeys() const;
    void MakeGoneRecords(const std::unordered_set<std::string>& inStore);

    engine::scene::ObjectRef<AddonsListSearchBar> _bar;
    engine::scene::ObjectRef<AddonsListDynamicScrollRect> _list;
    catalogue::AddonPageDataStorage* _storage = nullptr;
    catalogue::SearchQuery _query;
    catalogue::CatalogueSearch _search;
    bool _isFiltered = false;
    bool _isFavourites = false;
    // What stands in the list for favourites the catalogue dropped: their snapshots (which the
    // records' keys point into) and records made of them.
    std::deque<catalogue::ItemSnapshot> _goneItems;
    std::vector<std::unique_ptr<catalogue::AddonPageData>> _goneRecords;
    std::vector<engine::core::EventHandle> _chipListeners;
    engine::core::EventHandle _clearListener{};
    std::vector<engine::core::EventSubscription> _subscriptions;
};

}  // namespace pages::addons_list
