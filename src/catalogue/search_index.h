#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/addon_name.h"
#include "catalogue/addon_page_data_keys.h"
#include "catalogue/search_query.h"
#include "catalogue/search_word_match.h"
#include "engine/core/cancellation_token.h"
#include "engine/core/task.h"

namespace catalogue {

class SearchDatabase;
class SearchTables;
class SearchTokenizer;

// The catalogue's search: which items a typed text finds, best first, in a kind filter and a
// sort order. Items are the store's indices (0 … Count − 1, the entries' order at Build).
//
// Candidates come from SQLite FTS5 (SearchTables, in the cache folder's database); the ranking
// is ours, over the names folded by the same tokenizer and held here:
//   1. every query word must be answered by a word of one name of the item: exactly, as its
//      beginning, with one edit (query words of 5 letters or more), inside it (3 or more),
//      or as a beginning one edit away (5 or more), better in that order (WordMatch);
//   2. the item's best name decides, compared by: the sum of its words' matches; being in the
//      query's language; how early its first answering word stands; fewer letters;
//   3. then the query's sort order, then the store's order.
// Names come from the entries' optional "Names"; for an entry without them, from the names
// the app has loaded (AddLoadedName). Built once, then read-only but for those names: every
// method may be called from any thread.
class SearchIndex : public std::enable_shared_from_this<SearchIndex> {
public:
    // Folds the entries' names, fills the tables in the database at databasePath (an empty
    // path: in memory) unless they were made from the same names already, and sorts. Run it
    // on a worker: about a second for 100,000 items. OperationCanceledError when the token is
    // cancelled. Never fails for the database's sake (SearchDatabase).
    static std::shared_ptr<SearchIndex> Build(const std::vector<AddonPageDataKeys>& entries,
                                              const std::filesystem::path& databasePath,
                                              const engine::core::CancellationToken& token = {});
    // Build on a worker; the awaiting caller resumes on its own context.
    static engine::core::Task<std::shared_ptr<SearchIndex>> BuildAsync(
        std::vector<AddonPageDataKeys> entries, std::filesystem::path databasePath,
        engine::core::CancellationToken token = {});
    // The same over a list that others share (not null), read in place.
    static engine::core::Task<std::shared_ptr<SearchIndex>> BuildAsync(
        std::shared_ptr<const std::vector<AddonPageDataKeys>> entries,
        std::filesystem::path databasePath, engine::core::CancellationToken token = {});

    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    size_t Count() const { return _kinds.size(); }
    // False when no entry gives a kind: the kind filter then lets every item through.
    bool HasKinds() const { return _hasKinds; }
    ContentKind KindOf(size_t item) const { return _kinds.at(item); }
    // False when the items' own names are empty here (an index without "Names").
    bool HasIndexNames() const { return !_rowToItem.empty(); }

    // A name file the app has read; used only for an item whose entry has no "Names". An item
    // outside the index is ignored.
    void AddLoadedName(size_t item, const AddonName& name);

    // The items the query finds, best first (see above); for blank text, every item that
    // passes the filter in the sort order. OperationCanceledError when the token is cancelled
    // (it is checked while candidates are read and ranked). Takes a few milliseconds; call it
    // on a worker (QueryAsync).
    std::vector<uint32_t> Query(const SearchQuery& query,
                                const engine::core::CancellationToken& token = {}) const;
    engine::core::Task<std::vector<uint32_t>> QueryAsync(
        SearchQuery query, engine::core::CancellationToken token = {}) const;

private:
    struct NameRecord {
        uint32_t FirstWord;
        uint16_t WordCount;
        uint16_t Letters;
        localization::LanguageId Language;
    };
    struct LoadedName {
        localization::LanguageId Language;
        std::vector<std::string> Words;
        std::vector<std::u32string> WordLetters;
        uint16_t Letters;
    };
    // An order of all items and each item's place in it.
    struct Order {
        std::vector<uint32_t> Items;
        std::vector<uint32_t> Rank;
    };
    struct Plan;

    SearchIndex();
    void FoldNames(const std::vector<AddonPageDataKeys>& entries,
                   const engine::core::CancellationToken& token);
    void FillTables(const std::vector<AddonPageDataKeys>& entries,
                    const engine::core::CancellationToken& token);
    void SortOrders();

    std::vector<SearchWordMatch> QueryWords(const std::string& text) const;
    std::vector<uint32_t> List(const SearchQuery& query, const Order& order,
                               const engine::core::CancellationToken& token) const;
    std::vector<uint32_t> Candidates(const Plan& plan,
                                     const engine::core::CancellationToken& token) const;
    Plan MakePlan(std::vector<SearchWordMatch> words) const;
    uint64_t ScoreOfIndexNames(uint32_t item, const Plan& plan,
                               localization::LanguageId language) const;
    static uint64_t ScoreOfLoadedName(const LoadedName& name, const Plan& plan,
                                      localization::LanguageId language);
    bool Passes(uint32_t item, const KindFilter& kinds) const;
    std::shared_ptr<const Order> OrderFor(SearchSort sort, localization::LanguageId language) const;
    std::shared_ptr<const Order> AToZ(localization::LanguageId language) const;
    std::string SortKey(uint32_t item, localization::LanguageId language) const;

    // The folded names of the items, flat: item i's names are _names[_nameStart[i] …
    // _nameStart[i + 1]), a name's words _words[FirstWord …] (vocabulary numbers).
    std::vector<uint32_t> _nameStart;
    std::vector<NameRecord> _names;
    std::vector<uint32_t> _words;
    // The distinct folded words in byte order; a word's number is its place.
    std::vector<std::string> _vocabulary;
    std::vector<std::u32string> _vocabularyLetters;
    std::vector<ContentKind> _kinds;
    std::vector<int64_t> _updated;
    bool _hasKinds = false;
    // The full-text row of each item that has names, and back.
    std::vector<uint32_t> _rowToItem;

    std::shared_ptr<const Order> _shuffled;
    std::shared_ptr<const Order> _newest;

    // The database, its tables and the tokenizer are used by one thread at a time.
    mutable std::mutex _databaseMutex;
    std::unique_ptr<SearchDatabase> _database;
    std::unique_ptr<SearchTables> _tables;
    std::unique_ptr<SearchTokenizer> _tokenizer;

    // Loaded names and the A–Z orders that depend on them.
    mutable std::mutex _loadedMutex;
    std::unordered_map<uint32_t, std::vector<LoadedName>> _loaded;
    uint64_t _loadedVersion = 0;
    mutable std::map<localization::LanguageId, std::pair<uint64_t, std::shared_ptr<const Order>>>
        _aToZ;
};

}  // namespace catalogue
