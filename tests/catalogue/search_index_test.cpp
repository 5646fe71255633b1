/*
 * Runs the search index against a small catalogue held in code and mostly compares whole result
 * lists, so that order is pinned as well as membership. Query answers with positions in the entry
 * list given to Build: 0 is "Red Samurai", 6 is "Lobo Pack". Adding, removing or moving a
 * catalogue item therefore shifts the expected numbers in the tests built on it. The later tests
 * cover names that arrive after the build, a query cancelled before it starts, and a database file
 * that is kept, damaged and then read under another store order.
 */
#include "catalogue/search_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "catalogue/index_entry_reader.h"
#include "catalogue/search_database.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/operation_canceled_error.h"

namespace catalogue {
namespace {

using localization::LanguageId;
constexpr LanguageId En = LanguageId::English;
constexpr LanguageId Ru = LanguageId::Russian;
constexpr LanguageId Pt = LanguageId::Portuguese;
constexpr LanguageId Es = LanguageId::Spanish;

// A null date leaves the entry's Updated unset, which makes it an undated item for the
// newest-first sort. The names need not cover all four languages: the last two items leave some
// out, so that the fallback to another language is exercised.
struct FixtureItem {
    ContentKind kind;
    const char* updated;
    std::vector<IndexName> names;
};

// Seven items; the texts are literals, so the views need no storage.
std::vector<AddonPageDataKeys> Catalogue() {
    const std::vector<FixtureItem> items = {
        {ContentKind::Skin,
         "2026-01-05",
         {{En, "Red Samurai"},
          {Ru, "Красный самурай"},
          {Pt, "Samurai Vermelho"},
          {Es, "Samurái Rojo"}}},
        {ContentKind::World,
         "2026-03-01T10:00:00Z",
         {{En, "Samurai Castle"},
          {Ru, "Замок самурая"},
          {Pt, "Castelo do Samurai"},
          {Es, "Castillo del Samurái"}}},
        {ContentKind::Addon,
         "2025-12-31",
         {{En, "Fire Dragon"},
          {Ru, "Огненный дракон"},
          {Pt, "Dragão de Fogo"},
          {Es, "Dragón de Fuego"}}},
        {ContentKind::World,
         nullptr,
         {{En, "Ice Castle"},
          {Ru, "Ледяной замок"},
          {Pt, "Castelo de Gelo"},
          {Es, "Castillo de Hielo"}}},
        {ContentKind::Shader,
         "2026-02-10",
         {{En, "Dragon Shader"},
          {Ru, "Шейдер Дракон"},
          {Pt, "Shader Dragão"},
          {Es, "Shader Dragón"}}},
        {ContentKind::Addon, nullptr, {{En, "Fierce Wolf"}, {Es, "Lobo Feroz"}}},
        {ContentKind::Addon, nullptr, {{En, "Lobo Pack"}}},
    };
    std::vector<AddonPageDataKeys> entries;
    for (const FixtureItem& item : items) {
        AddonPageDataKeys keys;
        keys.Optional.Kind = item.kind;
        keys.Optional.Names = item.names;
        // Items 3, 5 and 6 skip this and stay undated; the others cover both a bare date and a
        // date with a UTC time.
        if (item.updated != nullptr) {
            keys.Optional.Updated = IndexEntryReader::ParseIsoDate(item.updated);
        }
        entries.push_back(keys);
    }
    return entries;
}

std::vector<uint32_t> First(std::vector<uint32_t> items, size_t count) {
    // The minimum matters: resizing a shorter result up to count would append zeros, and 0 is a
    // real item, so a search that found nothing would seem to have found "Red Samurai".
    items.resize(std::min(items.size(), count));
    return items;
}

struct RankCase {
    const char* name;
    std::string text;
    LanguageId language;
    std::vector<uint32_t> expected;  // the whole result, in order
};

TEST(SearchIndexTest, RanksMatchesOverEveryLanguage) {
    // The entry list is a temporary that ends with this statement, so the queries below run on
    // what Build took from it.
    auto index = SearchIndex::Build(Catalogue(), {});
    // "drag" begins a word in items 2 and 4; it is the first word of "Dragon Shader" but the
    // second of "Fire Dragon", hence {4, 2}. "lobo" is in the English "Lobo Pack" and the Spanish
    // "Lobo Feroz", and the query's language decides which leads. "fire castle" finds nothing
    // because no single name holds both words.
    const std::vector<RankCase> cases = {
        {"exact words", "fire dragon", En, {2}},
        {"prefix; the earlier word first", "drag", En, {4, 2}},
        {"prefix of each word", "red sam", En, {0}},
        {"substring inside a word; the earlier word first", "murai", En, {1, 0}},
        {"exact beats prefix", "castle", En, {3, 1}},
        {"accents do not matter", "dragao", Pt, {2, 4}},
        {"accents typed where the name has none", "sámurai vermelho", Pt, {0}},
        {"Cyrillic in upper case", "ДРАКОН", Ru, {4, 2}},
        {"Cyrillic prefix; the shorter name first", "самур", Ru, {1, 0}},
        {"the current language first", "lobo", En, {6, 5}},
        {"the current language first, the other way", "lobo", Es, {5, 6}},
        {"nothing found", "zzzzz", En, {}},
        {"every word must be answered by one name", "fire castle", En, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchQuery query;
        query.Text = c.text;
        query.Language = c.language;
        EXPECT_EQ(index->Query(query), c.expected);
    }
}

TEST(SearchIndexTest, OneTypoInALongWordStillFindsTheItemAmongTheFirstThree) {
    auto index = SearchIndex::Build(Catalogue(), {});
    // Each text is one edit away from a word of item 0, or from its beginning: "samurei" changes
    // one letter of "samurai", "samure" is one letter off the beginning "samura", and "самурйа"
    // exchanges the last two letters of "самурай".
    const std::vector<std::pair<const char*, const char*>> typos = {
        {"wrong letter", "samurei"},     {"missing letter", "samuai"},
        {"extra letter", "samurrai"},    {"swapped letters", "smaurai"},
        {"typo while typing", "samure"}, {"Cyrillic typo", "самурйа"},
    };
    for (const auto& [kind, text] : typos) {
        SCOPED_TRACE(kind);
        SearchQuery query;
        query.Text = text;
        const auto found = First(index->Query(query), 3);
        EXPECT_NE(std::find(found.begin(), found.end(), 0u), found.end());
    }
    // A short word must match exactly or as a beginning: "drgn" is no "dragon".
    SearchQuery shortWord;
    // One letter off "fire" in "Fire Dragon", yet at four letters it gets no typo tolerance, so
    // the result is empty.
    shortWord.Text = "fira";
    EXPECT_EQ(index->Query(shortWord), std::vector<uint32_t>{});
}

TEST(SearchIndexTest, FiltersByKindAndSorts) {
    auto index = SearchIndex::Build(Catalogue(), {});
    EXPECT_TRUE(index->HasKinds());
    struct SortCase {
        const char* name;
        // The rows below fill this by position, as text, language, kinds and sort, so they depend
        // on the order of SearchQuery's fields.
        SearchQuery query;
        std::vector<uint32_t> expected;
    };
    // Newest runs March, February, January, then December of the year before; the undated 3, 5 and
    // 6 follow in store order. In English "Fierce Wolf" precedes "Fire Dragon" at the third
    // letter, e before r. In Spanish "Castillo de Hielo" precedes "Castillo del Samurái", as a
    // space sorts before l. In the last row "dragon" matches items 2 and 4, but neither is a skin.
    const std::vector<SortCase> cases = {
        {"store order", {"", En, {}, SearchSort::Shuffled}, {0, 1, 2, 3, 4, 5, 6}},
        {"newest first, undated last", {"", En, {}, SearchSort::Newest}, {1, 4, 0, 2, 3, 5, 6}},
        {"A-Z in English", {"", En, {}, SearchSort::AToZ}, {4, 5, 2, 3, 6, 0, 1}},
        // Accents fold ("Dragón" among the d's); an item without a Spanish name sorts by its
        // English one.
        {"A-Z in Spanish", {"", Es, {}, SearchSort::AToZ}, {3, 1, 2, 5, 6, 0, 4}},
        {"kind filter alone", {"", En, {ContentKind::World}, SearchSort::Shuffled}, {1, 3}},
        {"two kinds, newest first",
         {"", En, {ContentKind::Skin, ContentKind::Shader}, SearchSort::Newest},
         {4, 0}},
        {"kind filter with search",
         {"samurai", En, {ContentKind::Skin}, SearchSort::Shuffled},
         {0}},
        {"kind filter with nothing left",
         {"dragon", En, {ContentKind::Skin}, SearchSort::AToZ},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index->Query(c.query), c.expected);
    }
}

TEST(SearchIndexTest, AnIndexWithoutOptionalMembersSearchesTheLoadedNames) {
    std::vector<AddonPageDataKeys> entries(3);
    auto index = SearchIndex::Build(entries, {});
    EXPECT_FALSE(index->HasKinds());
    EXPECT_FALSE(index->HasIndexNames());
    SearchQuery query;
    // The filter stays set for the rest of the test, so the later results also depend on it
    // letting through entries that carry no kind.
    query.Kinds = {ContentKind::Skin};
    EXPECT_EQ(index->Query(query), (std::vector<uint32_t>{0, 1, 2})) << "the filter shows all";
    query.Text = "samurai";
    EXPECT_EQ(index->Query(query), std::vector<uint32_t>{});

    // The name goes into an index already built: the "samurai" query that found nothing above now
    // finds item 1 without another Build. Position 7 lies past the three entries.
    index->AddLoadedName(1, AddonName{{{En, "Red Samurai"}, {Ru, "Красный самурай"}}});
    index->AddLoadedName(7, AddonName{{{En, "Outside"}}});  // ignored
    EXPECT_EQ(index->Query(query), std::vector<uint32_t>{1});
    // One wrong letter in the Russian name, so loaded names get the typo tolerance too.
    query.Text = "самурей";
    EXPECT_EQ(index->Query(query), std::vector<uint32_t>{1});
    query.Text = "";
    query.Sort = SearchSort::AToZ;
    EXPECT_EQ(index->Query(query), (std::vector<uint32_t>{1, 0, 2})) << "named items first";
}

TEST(SearchIndexTest, ACancelledQueryEndsWithTheCancellationError) {
    auto index = SearchIndex::Build(Catalogue(), {});
    engine::core::CancellationSource source;
    // Cancelled before the query begins, so the throw does not depend on timing.
    source.Cancel();
    SearchQuery query;
    query.Text = "samurai";
    EXPECT_THROW(index->Query(query, source.Token()), engine::core::OperationCanceledError);
}

TEST(SearchIndexTest, TheDatabaseFileIsKeptAndADamagedOneIsMadeAfresh) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "search-index-test";
    // Leftovers of an earlier run would turn the "new file" step into a second "kept file" step.
    std::filesystem::remove_all(folder);
    const auto path = folder / SearchDatabase::FileName;
    SearchQuery query;
    query.Text = "samurei";
    // The steps build on each other: the first creates the file, the second opens it again, the
    // third overwrites it before the build. The same query must give the same answer each time.
    for (const char* step : {"new file", "kept file", "damaged file"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "damaged file") {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before Build opens the path.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a database at all";
        }
        auto index = SearchIndex::Build(Catalogue(), path);
        EXPECT_EQ(First(index->Query(query), 2), (std::vector<uint32_t>{1, 0}));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // Another store order of the same names reads the same rows.
    auto shuffled = Catalogue();
    // "Red Samurai" moves from position 0 to 6. The answer must follow the list passed to this
    // Build, not the positions from when the file was written.
    std::swap(shuffled[0], shuffled[6]);
    auto index = SearchIndex::Build(shuffled, path);
    query.Text = "red samurai";
    EXPECT_EQ(index->Query(query), std::vector<uint32_t>{6});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace catalogue
