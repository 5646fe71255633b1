/*
 * Drives CatalogueSearch inside an engine harness whose clock and frames the test moves itself, so
 * the waiting time before a query is answered can be checked exactly. Queries go in through
 * Search, and answers arrive through OnResults on a later frame.
 */
#include "catalogue/catalogue_search.h"

#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace catalogue {
namespace {

using localization::LanguageId;

// An answer names items by their position in this list. Both names contain "Samurai", so the short
// queries fit both and only "samurai c" singles out item 1.
std::vector<AddonPageDataKeys> TwoItems() {
    std::vector<AddonPageDataKeys> entries(2);
    entries[0].Optional.Names = {{LanguageId::English, "Red Samurai"}};
    entries[1].Optional.Names = {{LanguageId::English, "Samurai Castle"}};
    return entries;
}

TEST(CatalogueSearchTest, OnlyTheNewestQueryAnswersAfterTheDebounce) {
    engine::testing::EngineHarness harness;
    CatalogueSearch search;
    search.SetIndex(SearchIndex::Build(TwoItems(), {}));
    std::vector<std::pair<std::string, std::vector<uint32_t>>> answers;
    search.OnResults.Subscribe([&](const SearchQuery& query, const std::vector<uint32_t>& items) {
        answers.emplace_back(query.Text, items);
    });
    SearchQuery query;
    for (const char* typed : {"s", "sa", "sam", "samurai c"}) {
        query.Text = typed;
        search.Search(query);
        harness.RunFrame();
    }
    EXPECT_TRUE(answers.empty()) << "nothing before the debounce";
    // The debounce is counted in milliseconds and the harness takes seconds: a count of 150 would
    // become 0.15.
    harness.AdvanceTime(CatalogueSearch::Debounce.count() / 1000.0);
    ASSERT_TRUE(harness.RunUntil([&] { return !answers.empty(); }));
    // A few more frames give a late answer to one of the earlier queries the chance to show up.
    harness.RunFrames(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, "samurai c");
    EXPECT_EQ(answers[0].second, std::vector<uint32_t>{1});

    query.Text = "red";
    search.Search(query);
    search.Cancel();
    harness.AdvanceTime(1.0);
    harness.RunFrames(3);
    EXPECT_EQ(answers.size(), 1u) << "a cancelled query never answers";
}

}  // namespace
}  // namespace catalogue
