#include "pages/addons_list/addons_list_search.h"

#include <string>
#include <utility>

#include "app/page_texts.h"
#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/store_search_index.h"
#include "localization/now_language.h"

namespace pages::addons_list {

namespace {

using catalogue::SearchSort;
using localization::LanguageId;

// A position here is the dropdown's value, which is cast straight to SearchSort, so the order must
// match that enum.
constexpr const char* kSortTexts[AddonsListSearchBar::kSortOptions] = {"SortShuffled", "SortNewest",
                                                                       "SortAToZ"};

}  // namespace

AddonsListSearch::AddonsListSearch(AddonsListSearchBar& bar, AddonsListDynamicScrollRect& list)
    : _bar(&bar), _list(&list) {
    engine::ui::TextField& field = bar.SearchField();
    _subscriptions.push_back(field.OnValueChanged().SubscribeScoped([this](std::string text) {
        _query.Text = std::move(text);
        Ask();
    }));
    // These listeners are not scoped: their handles are kept in chip order, so that the destructor
    // can remove handle i from chip i.
    for (size_t chip = 0; chip < AddonsListSearchBar::kChipCount; ++chip) {
        _chipListeners.push_back(
            bar.KindFilter(chip).AddListener([this, chip] { ChooseChip(chip); }));
    }
    _subscriptions.push_back(bar.SortDropdown().OnValueChanged().SubscribeScoped([this](int value) {
        // Checked before the cast, so that a value outside the options never becomes a SearchSort.
        if (value < 0 || value >= static_cast<int>(AddonsListSearchBar::kSortOptions)) {
            return;
        }
        _query.Sort = static_cast<SearchSort>(value);
        Ask();
    }));
    _clearListener = bar.ClearSearchButton().AddListener([this] { ClearText(); });
    _subscriptions.push_back(_search.OnResults.SubscribeScoped(
        [this](const catalogue::SearchQuery& query, const std::vector<uint32_t>& items) {
            // An answer counts only while its question is still the current one: if "ma" is
            // answered after the text became "map", the result is dropped.
            if (query == _query) {
                Show(items);
            }
        }));
    // Until a fitting index exists Ask falls back to unsearched lists, so a new index has to
    // trigger the question again.
    _subscriptions.push_back(catalogue::StoreSearchIndex::Instance().OnIndexChanged.SubscribeScoped(
        [this] { Refresh(); }));
    _subscriptions.push_back(
        localization::NowLanguage::Instance().OnLanguageChange.SubscribeScoped([this](LanguageId) {
            ApplyLanguage();
            // The plain list is in the store's order and does not depend on the language, so it is
            // left alone.
            if (!IsPlain()) {
                Ask();
            }
        }));
    // A heart tapped while the favourites show changes what they are.
    _subscriptions.push_back(catalogue::ItemRecords::Instance().OnChanged.SubscribeScoped([this] {
        if (_isFavourites) {
            Ask();
        }
    }));
    list.isGone = [this](const catalogue::AddonPageData& record) {
        for (const auto& gone : _goneRecords) {
            if (gone.get() == &record) {
                return true;
            }
        }
        return false;
    };
    ApplyLanguage();
}

AddonsListSearch::~AddonsListSearch() {
    _search.Cancel();
    // Has to come before the controls are reset below: emptying the field would otherwise reach
    // the text handler and start another Ask.
    _subscriptions.clear();
    // The list and the bar are scene objects that may be gone before this one, so both are looked
    // up again.
    if (AddonsListDynamicScrollRect* list = _list.Get()) {
        // The cards let go of the stand-ins before they go.
        if (!_goneRecords.empty()) {
            list->ReplaceDataSource({});
        }
        list->isGone = nullptr;
    }
    AddonsListSearchBar* bar = _bar.Get();
    if (bar == nullptr) {
        return;
    }
    for (size_t chip = 0; chip < _chipListeners.size(); ++chip) {
        bar->KindFilter(chip).RemoveListener(_chipListeners[chip]);
    }
    bar->ClearSearchButton().RemoveListener(_clearListener);
    // A pooled page comes back as new.
    bar->SearchField().SetText("");
    bar->SortDropdown().SetValueWithoutNotify(0);
    bar->ShowChosenChip(0);
    bar->NothingFound().SetActive(false);
}

void AddonsListSearch::SetStorage(catalogue::AddonPageDataStorage& storage) {
    _storage = &storage;
    Refresh();
}

bool AddonsListSearch::HasText() const {
    // Text of only spaces and tabs counts as none, though _query.Text keeps it.
    return _query.Text.find_first_not_of(" \t") != std::string::npos;
}

bool AddonsListSearch::IsPlain() const {
    return !HasText() && _query.Kinds.IsEmpty() && _query.Sort == SearchSort::Shuffled &&
           !_isFavourites;
}

void AddonsListSearch::ClearText() {
    if (AddonsListSearchBar* bar = _bar.Get()) {
        bar->SearchField().SetText("");
    }
    // The field raises no change when it was empty already.
    _query.Text.clear();
    // If the field did change, its handler has asked already. The repeat does no harm to a plain
    // list, which Ask leaves alone once it shows the store.
    Ask();
}

void AddonsListSearch::Refresh() {
    Ask();
}

void AddonsListSearch::ChooseChip(size_t chip) {
    const bool isFavourites = chip == AddonsListSearchBar::kFavouritesChip;
    catalogue::KindFilter kinds;
    if (!isFavourites) {
        // A chip without a kind leaves the filter empty, which means no restriction by kind.
        if (const auto kind = AddonsListSearchBar::kChipKinds.at(chip)) {
            kinds.Add(*kind);
        }
    }
    if (AddonsListSearchBar* bar = _bar.Get()) {
        // Done before the early return, so that tapping the chosen chip again still leaves it
        // marked.
        bar->ShowChosenChip(chip);
    }
    if (kinds == _query.Kinds && isFavourites == _isFavourites) {
        return;
    }
    _query.Kinds = kinds;
    _isFavourites = isFavourites;
    Ask();
}

void AddonsListSearch::ApplyLanguage() {
    AddonsListSearchBar* bar = _bar.Get();
    if (bar == nullptr) {
        return;
    }
    const LanguageId language = localization::NowLanguage::Instance().Language();
    _query.Language = language;
    const app::PageTexts& texts = app::PageTexts::Packaged("addons_list");
    bar->SearchField().SetPlaceholder(texts.Text("SearchPlaceholder", language));
    engine::ui::Dropdown& sort = bar->SortDropdown();
    std::vector<std::string> options;
    for (const char* key : kSortTexts) {
        options.push_back(texts.Text(key, language));
    }
    // The choice is taken from the query and set again after the options are rebuilt, without
    // notifying, so that a language change is not taken for a new sort choice.
    const int value = static_cast<int>(_query.Sort);
    sort.ClearOptions();
    sort.AddOptions(options);
    sort.SetValueWithoutNotify(value);
    sort.RefreshShownValue();
}

void AddonsListSearch::Ask() {
    if (_storage == nullptr) {
        return;
    }
    const std::shared_ptr<catalogue::SearchIndex>& index =
        catalogue::StoreSearchIndex::Instance().Index();
    // An index of another set of records would name the wrong items.
    const bool isIndexOfStore = index && index->Count() == _storage->Count();
    // With 300 records and an index of 298 the search gets no index, and the list shows unsearched
    // items until OnIndexChanged asks again.
    _search.SetIndex(isIndexOfStore ? index : nullptr);
    // Without text, or without a fitting index, favourites are picked from the store directly.
    // Text typed meanwhile stays in _query and applies once an index fits.
    if (_isFavourites && (!HasText() || !isIndexOfStore)) {
        _search.Cancel();
        ShowFavourites();
        return;
    }
    if (IsPlain() || !isIndexOfStore) {
        _search.Cancel();
        // Replaces the items only when something else is shown, so that repeated calls leave a
        // plain list undisturbed.
        if (_isFiltered || !IsShowingStore()) {
            ShowAll();
        }
        return;
    }
    // The previous items stay in the list until the answer reaches Show.
    _search.Search(_query);
}

bool AddonsListSearch::IsShowingStore() const {
    const std::vector<catalogue::AddonPageData*>& shown = _list->DataSource;
    const auto& records = _storage->AddonPageData();
    // An empty store counts as not shown, so ShowAll runs again and the page gets its
    // OnShownChanged to set the spinner.
    if (shown.size() != records.size() || shown.empty()) {
        return false;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        // Pointers are compared rather than counts alone: a new catalogue of equal size has other
        // record objects and must be shown anew.
        if (shown[i] != records[i].get()) {
            return false;
        }
    }
    return true;
}

void AddonsListSearch::ShowAll() {
    std::vector<catalogue::AddonPageData*> items;
    items.reserve(_storage->Count());
    for (const auto& record : _storage->AddonPageData()) {
        items.push_back(record.get());
    }
    // Set before OnShownChanged is raised, because the page's handler asks whether the list is
    // filtered to tell an empty store from an empty result.
    _isFiltered = false;
    _list->ReplaceDataSource(std::move(items));
    if (AddonsListSearchBar* bar = _bar.Get()) {
        bar->NothingFound().SetActive(false);
    }
    OnShownChanged.Raise();
}

void AddonsListSearch::Show(const std::vector<uint32_t>& found) {
    std::vector<catalogue::AddonPageData*> items;
    items.reserve(found.size());
    const std::unordered_set<std::string> favourites =
        _isFavourites ? FavouriteKeys() : std::unordered_set<std::string>();
    for (uint32_t item : found) {
        // Results are positions in the store; one past its end is skipped, such as 300 in a store
        // of 300.
        if (item >= _storage->Count()) {
            continue;
        }
        catalogue::AddonPageData& record = _storage->At(item);
        // Favourites are narrowed here because the query does not carry them. Results name store
        // items only, so favourites gone from the catalogue do not appear while text is searched.
        if (!_isFavourites ||
            favourites.count(catalogue::ItemSnapshot::KeyOf(record.Keys())) != 0) {
            items.push_back(&record);
        }
    }
    _isFiltered = true;
    // Read before the move below, after which the vector's content can no longer be relied on.
    const bool isEmpty = items.empty();
    _list->ReplaceDataSource(std::move(items));
    if (AddonsListSearchBar* bar = _bar.Get()) {
        bar->NothingFound().SetActive(isEmpty);
    }
    OnShownChanged.Raise();
}

std::unordered_set<std::string> AddonsListSearch::FavouriteKeys() const {
    std::unordered_set<std::string> keys;
    for (const catalogue::ItemSnapshot& item : catalogue::ItemRecords::Instance().Favourites()) {
        keys.insert(item.Key);
    }
    return keys;
}

// The store's favourites in the store's order (the sort applies through a search), then those
// the catalogue no longer has, newest first.
void AddonsListSearch::ShowFavourites() {
    const std::unordered_set<std::string> favourites = FavouriteKeys();
    std::unordered_set<std::string> inStore;
    std::vector<catalogue::AddonPageData*> items;
    for (const auto& record : _storage->AddonPageData()) {
        const std::string key = catalogue::ItemSnapshot::KeyOf(record->Keys());
        if (favourites.count(key) != 0) {
            inStore.insert(key);
            items.push_back(record.get());
        }
    }
    // The list lets go of the earlier stand-ins before they are made again.
    _list->ReplaceDataSource(items);
    MakeGoneRecords(inStore);
    for (const auto& gone : _goneRecords) {
        items.push_back(gone.get());
    }
    _isFiltered = true;
    const bool isEmpty = items.empty();
    _list->ReplaceDataSource(std::move(items));
    if (AddonsListSearchBar* bar = _bar.Get()) {
        bar->NothingFound().SetActive(isEmpty);
    }
    OnShownChanged.Raise();
}

void AddonsListSearch::MakeGoneRecords(const std::unordered_set<std::string>& inStore) {
    _goneRecords.clear();
    _goneItems.clear();
    for (catalogue::ItemSnapshot& item : catalogue::ItemRecords::Instance().Favourites()) {
        if (inStore.count(item.Key) == 0) {
            _goneItems.push_back(std::move(item));
        }
    }
    // A second pass, begun when _goneItems has stopped growing and its elements keep their
    // addresses.
    for (const catalogue::ItemSnapshot& item : _goneItems) {
        catalogue::AddonPageDataKeys keys;
        // Its file key stands for the item; nothing is fetched of it but a preview the cache
        // may still hold.
        keys.AddonKey = item.Key;
        if (!item.PreviewKey.empty()) {
            keys.PreviewImageKey = item.PreviewKey;
        }
        keys.Optional.Kind = item.Kind;
        for (const localization::LocalizedString& name : item.Names) {
            keys.Optional.Names.push_back({name.Language, name.Item});
        }
        _goneRecords.push_back(std::make_unique<catalogue::AddonPageDataFromServer>(
            keys, catalogue::RewardAdType::InterAd));
    }
}

}  // namespace pages::addons_list
