/*
 * Folds the items' names into numbered words, finds candidate items through full-text tables and
 * ranks them in memory. Build needs its order: FoldNames makes the vocabulary and name records,
 * FillTables writes the rows and maps them back to items, and SortOrders uses the folded data for
 * the sort orders. A query takes an order, folds its text, compares each query word with the
 * vocabulary, reads candidate rows and scores their names; loaded names are scored in a pass of
 * their own. One mutex guards the tokenizer and tables, another the loaded names and cached
 * orders, and neither is taken while the other is held.
 */
#include "catalogue/search_index.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "catalogue/search_database.h"
#include "catalogue/search_tables.h"
#include "catalogue/search_tokenizer.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/worker_pool.h"

// Sections: 1. scores, 2. building, 3. orders, 4. queries.

namespace catalogue {

using engine::core::CancellationToken;
using localization::LanguageId;

namespace {

// The smallest value there is, so that undated items come after dated ones when sorted newest
// first.
constexpr int64_t NoDate = std::numeric_limits<int64_t>::min();
// Query words beyond these are ignored: nobody types more, and the score has room for these.
constexpr size_t MaxQueryWords = 16;
// Bumped when the rows' format changes, so that an older file is rebuilt.
constexpr uint64_t RowsFormat = 1;

// Counts code points: a UTF-8 continuation byte has the form 10xxxxxx and is skipped, so a
// two-byte "é" counts as one letter.
size_t CountLetters(std::string_view utf8) {
    size_t letters = 0;
    for (char c : utf8) {
        letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return letters;
}

// 1. Scores -------------------------------------------------------------------------------------
//
// One number per matching name, larger is better, 0 for no match:
//   bit 40        set for every match
//   bits 17 … 39  the sum of the query words' WordMatch values
//   bit 16        the name is in the query's language
//   bits 10 … 15  63 − the place of the earliest answering word (capped at 63)
//   bits 0 … 9    1023 − the name's letters (capped at 1023)
uint64_t Score(uint32_t matchSum, bool isLanguage, size_t firstWord, size_t letters) {
    // The fields do not overlap, so comparing two scores compares the match sums first and the
    // later fields only on a tie. Sixteen query words of at most 255 each sum to 4080, well within
    // the 23 bits. A name with its first answer at place 2 and 10 letters gets 61 and 1013 in the
    // two lowest fields.
    return (uint64_t{1} << 40) | (uint64_t{matchSum} << 17) | (uint64_t{isLanguage} << 16) |
           (uint64_t{63 - std::min<size_t>(firstWord, 63)} << 10) |
           (1023 - std::min<size_t>(letters, 1023));
}

// Takes the running hash and returns it, so that calls chain over several texts. The cast keeps
// bytes from 0x80 up from being sign-extended into the high bits.
uint64_t Fnv1a(uint64_t hash, std::string_view text) {
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

// What MakePlan works out once per query, so that scoring an item's own names only looks up bytes
// by vocabulary number. Loaded names have no such numbers and are compared through Words.
struct SearchIndex::Plan {
    std::vector<SearchWordMatch> Words;
    // Per query word, per vocabulary word: its WordMatch.
    std::vector<std::vector<uint8_t>> Matches;
    // The FTS5 expression for the candidates; empty when no vocabulary word answers some
    // query word (then no item's own names can match).
    std::string Expression;
};

// 2. Building ----------------------------------------------------------------------------------

SearchIndex::SearchIndex() = default;
// Defined here because the header only declares the database, tables and tokenizer classes, and
// their unique_ptr members need the complete types to delete them.
SearchIndex::~SearchIndex() = default;

std::shared_ptr<SearchIndex> SearchIndex::Build(const std::vector<AddonPageDataKeys>& entries,
                                                const std::filesystem::path& databasePath,
                                                const CancellationToken& token) {
    // The constructor is private, so std::make_shared cannot call it. The object must be owned by
    // a shared_ptr all the same, as QueryAsync calls shared_from_this.
    std::shared_ptr<SearchIndex> index(new SearchIndex());
    index->_database = std::make_unique<SearchDatabase>(databasePath);
    index->_tokenizer = std::make_unique<SearchTokenizer>(index->_database->Handle());
    // Outside the try: the folded names do not depend on where the tables end up, so the retry in
    // memory can use them as they are.
    index->FoldNames(entries, token);
    try {
        index->_tables = std::make_unique<SearchTables>(index->_database->Handle());
        index->FillTables(entries, token);
    } catch (const engine::core::OperationCanceledError&) {
        // Passed on before the general handler, which would otherwise take a cancelled build for a
        // database failure and start over in memory.
        throw;
    } catch (const std::exception& error) {
        // A full disk or a file gone bad while writing: this run keeps the tables in memory.
        engine::core::Log::Info(std::string("The search index is kept in memory: ") + error.what());
        // Both were made from the old connection's handle, so they go before that database is
        // replaced and are made again from the new one.
        index->_tables.reset();
        index->_tokenizer.reset();
        index->_database = std::make_unique<SearchDatabase>(std::filesystem::path());
        index->_tokenizer = std::make_unique<SearchTokenizer>(index->_database->Handle());
        index->_tables = std::make_unique<SearchTables>(index->_database->Handle());
        index->FillTables(entries, token);
    }
    index->SortOrders();
    return index;
}

engine::core::Task<std::shared_ptr<SearchIndex>> SearchIndex::BuildAsync(
    std::vector<AddonPageDataKeys> entries, std::filesystem::path databasePath,
    CancellationToken token) {
    // The job owns the entries and the path, because the worker may run it after the caller's own
    // variables are gone.
    auto job = [entries = std::move(entries), databasePath = std::move(databasePath), token] {
        return Build(entries, databasePath, token);
    };
    return engine::core::RunOnWorker(std::move(job));
}

engine::core::Task<std::shared_ptr<SearchIndex>> SearchIndex::BuildAsync(
    std::shared_ptr<const std::vector<AddonPageDataKeys>> entries,
    std::filesystem::path databasePath, CancellationToken token) {
    // Only the pointer moves into the job; it keeps the shared list alive until the build is done.
    auto job = [entries = std::move(entries), databasePath = std::move(databasePath), token] {
        return Build(*entries, databasePath, token);
    };
    return engine::core::RunOnWorker(std::move(job));
}

// Works in two passes: words get numbers in the order they first appear, and once all are known
// they are renumbered by byte order and _words is rewritten to match.
void SearchIndex::FoldNames(const std::vector<AddonPageDataKeys>& entries,
                            const CancellationToken& token) {
    const size_t count = entries.size();
    _kinds.resize(count, ContentKind::None);
    _updated.resize(count, NoDate);
    _nameStart.reserve(count + 1);
    std::unordered_map<std::string, uint32_t> numbers;
    std::vector<std::string> words;
    for (size_t item = 0; item < count; ++item) {
        // Looks at the token once every 1024 items, starting with the first, to keep the check
        // cheap.
        if ((item & 1023) == 0) {
            token.ThrowIfCancellationRequested();
        }
        const IndexEntry& entry = entries[item].Optional;
        _kinds[item] = entry.Kind;
        _hasKinds = _hasKinds || entry.Kind != ContentKind::None;
        _updated[item] = entry.Updated.value_or(NoDate);
        // Pushed before the item's names are added, so an item without names gets an empty range:
        // its start equals the next item's start.
        _nameStart.push_back(static_cast<uint32_t>(_names.size()));
        for (const IndexName& name : entry.Names) {
            words.clear();
            _tokenizer->Tokenize(name.Item, words);
            // WordCount has 16 bits, so words past 65,535 are left out of the name instead of
            // letting the count wrap.
            const size_t used = std::min<size_t>(words.size(), 0xFFFF);
            _names.push_back(
                {static_cast<uint32_t>(_words.size()), static_cast<uint16_t>(used),
                 static_cast<uint16_t>(std::min<size_t>(CountLetters(name.Item), 0xFFFF)),
                 name.Language});
            for (size_t w = 0; w < used; ++w) {
                // The map's size is read before the insertion, so a new word takes the next free
                // number and a known word keeps the one it has.
                auto found =
                    numbers.try_emplace(std::move(words[w]), static_cast<uint32_t>(numbers.size()));
                _words.push_back(found.first->second);
            }
        }
    }
    // Closes the last item's range, so that _nameStart[item + 1] can be read for every item.
    _nameStart.push_back(static_cast<uint32_t>(_names.size()));

    // Number the vocabulary in byte order.
    std::vector<std::string> firstSeen(numbers.size());
    for (auto& [word, number] : numbers) {
        firstSeen[number] = word;
    }
    std::vector<uint32_t> byText(firstSeen.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
              [&](uint32_t a, uint32_t b) { return firstSeen[a] < firstSeen[b]; });
    // From a word's first number to its final one. The folded names "zoo" and "ant zoo" first give
    // zoo 0 and ant 1, with _words 0, 1, 0; in byte order ant is 0 and zoo is 1, and _words
    // becomes 1, 0, 1.
    std::vector<uint32_t> renumber(firstSeen.size());
    _vocabulary.reserve(firstSeen.size());
    _vocabularyLetters.reserve(firstSeen.size());
    for (uint32_t place = 0; place < byText.size(); ++place) {
        renumber[byText[place]] = place;
        _vocabulary.push_back(std::move(firstSeen[byText[place]]));
        _vocabularyLetters.push_back(SearchWordMatch::Letters(_vocabulary.back()));
    }
    for (uint32_t& word : _words) {
        word = renumber[word];
    }
}

// The rows go in the order of their text, so that the same names give the same rows whatever
// order the store was shuffled into, and a second start finds the tables current.
void SearchIndex::FillTables(const std::vector<AddonPageDataKeys>& entries,
                             const CancellationToken& token) {
    std::vector<std::string> rows;
    std::vector<uint32_t> items;
    for (uint32_t item = 0; item < entries.size(); ++item) {
        const auto& names = entries[item].Optional.Names;
        if (names.empty()) {
            continue;
        }
        // One row holds all names of an item, each ended by a line break: "Ant" and "Bee" give
        // "Ant\nBee\n". A row can therefore match with words from different names, which scoring
        // turns down later.
        std::string row;
        for (const IndexName& name : names) {
            row.append(name.Item).push_back('\n');
        }
        rows.push_back(std::move(row));
        items.push_back(item);
    }
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return rows[a] < rows[b]; });
    std::vector<std::string> sortedRows;
    sortedRows.reserve(rows.size());
    // Build calls this a second time after a failed write, and rows left from the first call would
    // shift the mapping.
    _rowToItem.clear();
    _rowToItem.reserve(rows.size());
    // The format number goes into the hash first, so bumping it alone makes tables in an older
    // file count as out of date.
    uint64_t fingerprint = Fnv1a(14695981039346656037ull, std::to_string(RowsFormat));
    for (uint32_t place : order) {
        fingerprint = Fnv1a(fingerprint, rows[place]);
        // Marks the end of a row; without it the rows "ab", "c" and "a", "bc" would hash alike.
        fingerprint = Fnv1a(fingerprint, std::string_view("\0", 1));
        sortedRows.push_back(std::move(rows[place]));
        // Filled even when the tables turn out to be current, since the same rows may belong to
        // other item numbers after a new shuffle. If item 0 has row "b" and item 1 row "a", this
        // becomes 1, 0.
        _rowToItem.push_back(items[place]);
    }
    token.ThrowIfCancellationRequested();
    std::lock_guard lock(_databaseMutex);
    if (!_tables->IsCurrent(fingerprint)) {
        _tables->Rebuild(sortedRows, fingerprint, token);
    }
}

// 3. Orders -------------------------------------------------------------------------------------

void SearchIndex::SortOrders() {
    const auto count = static_cast<uint32_t>(_kinds.size());
    auto shuffled = std::make_shared<Order>();
    shuffled->Items.resize(count);
    std::iota(shuffled->Items.begin(), shuffled->Items.end(), 0u);
    // The store's own order: each item's place is its number, so places and items are the same
    // list.
    shuffled->Rank = shuffled->Items;
    _shuffled = shuffled;

    auto newest = std::make_shared<Order>();
    newest->Items = shuffled->Items;
    // Stable, so items with equal dates, and those without one, stay in the store's order.
    std::stable_sort(newest->Items.begin(), newest->Items.end(),
                     [&](uint32_t a, uint32_t b) { return _updated[a] > _updated[b]; });
    // The inverse of Items: if Items is 2, 0, 1, Rank is 1, 2, 0. Query reads an item's place from
    // it without searching.
    newest->Rank.resize(count);
    for (uint32_t place = 0; place < count; ++place) {
        newest->Rank[newest->Items[place]] = place;
    }
    _newest = newest;

    // The languages the names use are sorted now, so that the first A–Z list costs nothing.
    std::vector<LanguageId> languages;
    for (const NameRecord& name : _names) {
        if (std::find(languages.begin(), languages.end(), name.Language) == languages.end()) {
            languages.push_back(name.Language);
        }
    }
    for (LanguageId language : languages) {
        OrderFor(SearchSort::AToZ, language);
    }
}

std::shared_ptr<const SearchIndex::Order> SearchIndex::OrderFor(SearchSort sort,
                                                                LanguageId language) const {
    if (sort == SearchSort::Shuffled) {
        return _shuffled;
    }
    if (sort == SearchSort::Newest) {
        return _newest;
    }
    // Held while sorting too, so a second caller waits for the result instead of sorting again,
    // and no name is added halfway through.
    std::lock_guard lock(_loadedMutex);
    auto& cached = _aToZ[language];
    // An order is stale once a name has been loaded after it was made. A query still using the old
    // one keeps it alive through its shared_ptr.
    if (!cached.second || cached.first != _loadedVersion) {
        cached = {_loadedVersion, AToZ(language)};
    }
    return cached.second;
}

// The name in the language, else in English, else the first; the entry's own names before the
// loaded ones. Folded words joined by spaces; empty without a name. _loadedMutex is held.
std::string SearchIndex::SortKey(uint32_t item, LanguageId language) const {
    auto join = [](auto begin, auto end, auto&& text) {
        std::string key;
        for (auto at = begin; at != end; ++at) {
            if (!key.empty()) {
                key.push_back(' ');
            }
            key += text(*at);
        }
        return key;
    };
    const uint32_t first = _nameStart[item];
    const uint32_t end = _nameStart[item + 1];
    if (first != end) {
        uint32_t chosen = first;
        // An English name gives way to one in the wanted language but never replaces it; among
        // several in the wanted language the last wins. With German, English and French names and
        // French wanted, the choice moves from 0 to 1 to 2.
        for (uint32_t n = first; n < end; ++n) {
            if (_names[n].Language == language || (_names[n].Language == LanguageId::English &&
                                                   _names[chosen].Language != language)) {
                chosen = n;
            }
        }
        const NameRecord& name = _names[chosen];
        const uint32_t* words = _words.data() + name.FirstWord;
        return join(words, words + name.WordCount,
                    [&](uint32_t word) -> const std::string& { return _vocabulary[word]; });
    }
    auto loaded = _loaded.find(item);
    if (loaded == _loaded.end() || loaded->second.empty()) {
        return {};
    }
    const LoadedName* chosen = &loaded->second.front();
    for (const LoadedName& name : loaded->second) {
        if (name.Language == language ||
            (name.Language == LanguageId::English && chosen->Language != language)) {
            chosen = &name;
        }
    }
    return join(chosen->Words.begin(), chosen->Words.end(),
                [](const std::string& word) -> const std::string& { return word; });
}

std::shared_ptr<const SearchIndex::Order> SearchIndex::AToZ(LanguageId language) const {
    const auto count = static_cast<uint32_t>(_kinds.size());
    // Keys are made once per item, so that the sort compares finished strings instead of joining
    // words at each comparison.
    std::vector<std::string> keys(count);
    for (uint32_t item = 0; item < count; ++item) {
        keys[item] = SortKey(item, language);
    }
    auto order = std::make_shared<Order>();
    order->Items = _shuffled->Items;
    std::stable_sort(order->Items.begin(), order->Items.end(), [&](uint32_t a, uint32_t b) {
        // An empty string compares smallest, so emptiness has to be settled before the keys are
        // compared.
        if (keys[a].empty() != keys[b].empty()) {
            return keys[b].empty();  // nameless items last
        }
        return keys[a] < keys[b];
    });
    order->Rank.resize(count);
    for (uint32_t place = 0; place < count; ++place) {
        order->Rank[order->Items[place]] = place;
    }
    return order;
}

void SearchIndex::AddLoadedName(size_t item, const AddonName& name) {
    // The range test comes first, because _nameStart has no entry to read for an item past the
    // end.
    if (item >= Count() || _nameStart[item] != _nameStart[item + 1]) {
        return;  // outside the index, or the entry's own names are used
    }
    std::vector<LoadedName> folded;
    {
        std::lock_guard lock(_databaseMutex);
        for (const auto& text : name.Name) {
            LoadedName loaded{
                text.Language,
                _tokenizer->Tokenize(text.Item),
                {},
                static_cast<uint16_t>(std::min<size_t>(CountLetters(text.Item), 0xFFFF))};
            // A name that folds to no words can match nothing, and SortKey could pick it over a
            // usable one.
            if (loaded.Words.empty()) {
                continue;
            }
            for (const std::string& word : loaded.Words) {
                loaded.WordLetters.push_back(SearchWordMatch::Letters(word));
            }
            folded.push_back(std::move(loaded));
        }
    }
    std::lock_guard lock(_loadedMutex);
    // Replaces whatever was loaded for the item before. The list may be empty, which SortKey and
    // Query treat as having no name.
    _loaded[static_cast<uint32_t>(item)] = std::move(folded);
    // Makes every cached A–Z order stale; each is sorted again when next asked for.
    ++_loadedVersion;
}

// 4. Queries ------------------------------------------------------------------------------------

engine::core::Task<std::vector<uint32_t>> SearchIndex::QueryAsync(SearchQuery query,
                                                                  CancellationToken token) const {
    // The job holds a reference to the index, so it stays alive until the query ends even if its
    // other owners drop it.
    auto job = [self = shared_from_this(), query = std::move(query), token] {
        return self->Query(query, token);
    };
    return engine::core::RunOnWorker(std::move(job));
}

std::vector<SearchWordMatch> SearchIndex::QueryWords(const std::string& text) const {
    std::vector<std::string> words;
    {
        std::lock_guard lock(_databaseMutex);
        _tokenizer->Tokenize(text, words);
    }
    std::vector<SearchWordMatch> matches;
    for (std::string& word : words) {
        if (matches.size() == MaxQueryWords) {
            break;
        }
        matches.emplace_back(std::move(word));
    }
    return matches;
}

bool SearchIndex::Passes(uint32_t item, const KindFilter& kinds) const {
    return !_hasKinds || kinds.IsEmpty() || kinds.Contains(_kinds[item]);
}

std::vector<uint32_t> SearchIndex::List(const SearchQuery& query, const Order& order,
                                        const CancellationToken& token) const {
    token.ThrowIfCancellationRequested();
    // The cases in which Passes would let every item through, answered with a copy of the whole
    // order.
    if (!_hasKinds || query.Kinds.IsEmpty()) {
        return order.Items;
    }
    std::vector<uint32_t> items;
    for (uint32_t item : order.Items) {
        if (Passes(item, query.Kinds)) {
            items.push_back(item);
        }
    }
    return items;
}

SearchIndex::Plan SearchIndex::MakePlan(std::vector<SearchWordMatch> words) const {
    Plan plan;
    plan.Words = std::move(words);
    bool isAnswered = true;
    for (const SearchWordMatch& word : plan.Words) {
        std::vector<uint8_t> matches(_vocabulary.size());
        // The quotes make FTS5 read the word as text, not as an operator such as AND; the star
        // after them asks for a prefix. For the query word "horse" and a vocabulary of "horse" and
        // "house", the terms become "horse"* OR "house", as the second is one edit away.
        std::string terms = "\"" + word.Word() + "\"*";
        bool isAny = false;
        // Each distinct word is compared once here, however many names contain it.
        for (size_t v = 0; v < _vocabulary.size(); ++v) {
            const WordMatch match = word.Match(_vocabulary[v], _vocabularyLetters[v]);
            // Scoring reads these bytes as plain numbers: 0 means no answer, and the larger of two
            // is the better match.
            matches[v] = static_cast<uint8_t>(match);
            isAny = isAny || match != WordMatch::None;
            // The prefix query already finds the word itself and every word it begins.
            if (match != WordMatch::None && match != WordMatch::Exact &&
                match != WordMatch::Prefix) {
                terms += " OR \"" + _vocabulary[v] + "\"";
            }
        }
        isAnswered = isAnswered && isAny;
        if (!plan.Expression.empty()) {
            plan.Expression += " AND ";
        }
        plan.Expression += "(" + terms + ")";
        plan.Matches.push_back(std::move(matches));
    }
    // One unanswered query word rules out all own names, so Candidates gets an empty expression
    // and skips the tables. Loaded names are still tried, as their words may not be in the
    // vocabulary.
    if (!isAnswered) {
        plan.Expression.clear();
    }
    return plan;
}

std::vector<uint32_t> SearchIndex::Candidates(const Plan& plan,
                                              const CancellationToken& token) const {
    if (plan.Expression.empty() || _rowToItem.empty()) {
        return {};
    }
    std::vector<uint32_t> rows;
    try {
        std::lock_guard lock(_databaseMutex);
        rows = _tables->Match(plan.Expression, token);
    } catch (const engine::core::OperationCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        // The file went bad under us: this query finds only loaded names; the next index
        // load rebuilds the tables.
        engine::core::Log::Error(std::string("Search failed: ") + error.what());
        return {};
    }
    // Row numbers are places in the sorted rows of FillTables and become item numbers here; at()
    // throws for a row that has no item.
    for (uint32_t& row : rows) {
        row = _rowToItem.at(row);
    }
    return rows;
}

uint64_t SearchIndex::ScoreOfIndexNames(uint32_t item, const Plan& plan,
                                        LanguageId language) const {
    uint64_t best = 0;
    for (uint32_t n = _nameStart[item]; n < _nameStart[item + 1]; ++n) {
        const NameRecord& name = _names[n];
        const uint32_t* words = _words.data() + name.FirstWord;
        uint32_t sum = 0;
        size_t firstWord = std::numeric_limits<size_t>::max();
        bool isMatch = true;
        // Each query word looks for its answer separately, so one word of the name may answer
        // several of them.
        for (const auto& matches : plan.Matches) {
            uint8_t bestMatch = 0;
            size_t at = 0;
            for (size_t w = 0; w < name.WordCount; ++w) {
                // Strictly greater, so the earliest of equally good words gives the place: in "red
                // car red" the query word "red" is answered at 0.
                if (matches[words[w]] > bestMatch) {
                    bestMatch = matches[words[w]];
                    at = w;
                }
            }
            // All query words must be answered within this one name. An item named "red car" and
            // "blue bus" is a candidate for "red bus", yet neither name matches and its score
            // stays 0.
            if (bestMatch == 0) {
                isMatch = false;
                break;
            }
            sum += bestMatch;
            firstWord = std::min(firstWord, at);
        }
        if (isMatch) {
            best = std::max(best, Score(sum, name.Language == language, firstWord, name.Letters));
        }
    }
    return best;
}

// The same rules as ScoreOfIndexNames, with the matches worked out on the spot. Both results are
// sorted in one list, so a change to one method has to be made in the other.
uint64_t SearchIndex::ScoreOfLoadedName(const LoadedName& name, const Plan& plan,
                                        LanguageId language) {
    uint32_t sum = 0;
    size_t firstWord = std::numeric_limits<size_t>::max();
    for (const SearchWordMatch& query : plan.Words) {
        uint8_t bestMatch = 0;
        size_t at = 0;
        for (size_t w = 0; w < name.Words.size(); ++w) {
            const auto match =
                static_cast<uint8_t>(query.Match(name.Words[w], name.WordLetters[w]));
            if (match > bestMatch) {
                bestMatch = match;
                at = w;
            }
        }
        if (bestMatch == 0) {
            return 0;
        }
        sum += bestMatch;
        firstWord = std::min(firstWord, at);
    }
    return Score(sum, name.Language == language, firstWord, name.Letters);
}

std::vector<uint32_t> SearchIndex::Query(const SearchQuery& query,
                                         const CancellationToken& token) const {
    token.ThrowIfCancellationRequested();
    // Taken once and kept for the whole query, so ranks stay consistent while names are being
    // loaded. A name added after this point can be found below but is ranked by the older order.
    const std::shared_ptr<const Order> order = OrderFor(query.Sort, query.Language);
    std::vector<SearchWordMatch> words = QueryWords(query.Text);
    // Text that folds to no words, such as blank text, lists the items instead of searching.
    if (words.empty()) {
        return List(query, *order, token);
    }
    const Plan plan = MakePlan(std::move(words));
    struct Found {
        uint64_t Score;
        uint32_t Rank;
        uint32_t Item;
    };
    std::vector<Found> found;
    const std::vector<uint32_t> candidates = Candidates(plan, token);
    found.reserve(candidates.size());
    for (size_t c = 0; c < candidates.size(); ++c) {
        if ((c & 1023) == 0) {
            token.ThrowIfCancellationRequested();
        }
        const uint32_t item = candidates[c];
        if (!Passes(item, query.Kinds)) {
            continue;
        }
        if (uint64_t score = ScoreOfIndexNames(item, plan, query.Language)) {
            found.push_back({score, order->Rank[item], item});
        }
    }
    {
        std::lock_guard lock(_loadedMutex);
        // Loaded names are not in the tables, so each query goes through them all. No item is
        // found twice, because AddLoadedName turns away items with names of their own.
        for (const auto& [item, names] : _loaded) {
            if (!Passes(item, query.Kinds)) {
                continue;
            }
            uint64_t best = 0;
            for (const LoadedName& name : names) {
                best = std::max(best, ScoreOfLoadedName(name, plan, query.Language));
            }
            if (best != 0) {
                found.push_back({best, order->Rank[item], item});
            }
        }
    }
    token.ThrowIfCancellationRequested();
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // No two items share a rank, so the result is definite although the sort is not stable and
        // _loaded has no fixed order. Scores 9, 9, 7 with ranks 4, 1, 0 come out as the second,
        // the first, the third.
        return a.Score != b.Score ? a.Score > b.Score : a.Rank < b.Rank;
    });
    std::vector<uint32_t> items;
    items.reserve(found.size());
    for (const Found& f : found) {
        items.push_back(f.Item);
    }
    return items;
}

}  // namespace catalogue
