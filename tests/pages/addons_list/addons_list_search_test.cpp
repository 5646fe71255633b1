// The list page's search: the field, the kind chips, the sort, the empty result and the back
// key, over a real search index of the store (SQLite in the test's cache folder).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "browse_test_fixture.h"
#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/folder_to_save.h"
#include "catalogue/store_search_index.h"
#include "engine/core/worker_pool.h"
#include "engine/ui/event_system.h"
#include "loaders/key_path.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect_with_native.h"
#include "pages/addons_list/addons_list_page.h"

namespace pages::testing {
namespace {

using addons_list::AddonsListPage;
using catalogue::AddonPageDataStorage;
using catalogue::ContentKind;
using catalogue::StoreSearchIndex;

struct Item {
    std::string name;
    ContentKind kind = ContentKind::None;
    int64_t updated = 0;
};

class AddonsListSearchTest : public BrowseTestFixture {
protected:
    AddonsListSearchTest() { BuildScene(); }

    // The items in the store, in this order; with the optional members unless told not to. The
    // name files of `cachedNames` are in the cache already, as an earlier run left them.
    void Fill(const std::vector<Item>& items, bool isWithOptional = true,
              const std::vector<size_t>& cachedNames = {}) {
        // Keys of their own in each test: the app's loader set outlives a test, and a loader
        // that an earlier test left running would answer a key of the same name with its file.
        static int fills = 0;
        ++fills;
        std::vector<catalogue::AddonPageDataKeys> keys;
        for (size_t i = 0; i < items.size(); ++i) {
            ItemFiles files;
            files.slug = "fill-" + std::to_string(fills) + "-item-" + std::to_string(i);
            files.name = items[i].name;
            files.screenshotCount = 0;
            catalogue::AddonPageDataKeys entry = Serve(files);
            if (isWithOptional) {
                _names.push_back(items[i].name);
                entry.Optional.Kind = items[i].kind;
                entry.Optional.Names = {{localization::LanguageId::English, _names.back()}};
                entry.Optional.Updated = items[i].updated;
            }
            keys.push_back(entry);
        }
        for (size_t i : cachedNames) {
            const fs::path file = loaders::KeyPath::Resolve(catalogue::FolderToSave::FolderPath(),
                                                            *keys.at(i).AddonNameFileKey);
            fs::create_directories(file.parent_path());
            std::ofstream(file) << R"({"Name": [{"Language": 10, "Item": ")" << items[i].name
                                << R"("}]})";
        }
        AddonPageDataStorage::Instance().SetKeys(keys);
        StoreSearchIndex::Instance().Rebuild(AddonPageDataStorage::Instance(),
                                             root / "cache" / "search.sqlite3",
                                             catalogue::FolderToSave::FolderPath());
        ASSERT_TRUE(RunUntil([] { return StoreSearchIndex::Instance().Index() != nullptr; }));
    }

    std::shared_ptr<AddonsListPage> OpenList() {
        auto page = std::make_shared<AddonsListPage>(Main());
        page->SetAddonPageDataStorage(AddonPageDataStorage::Instance());
        Main().ShowPageLast(page);
        FinishAnimations();
        return page;
    }

    // The store places of the items the list shows, in its order.
    static std::vector<size_t> Shown(const AddonsListPage& page) {
        std::vector<size_t> places;
        const AddonPageDataStorage& store = AddonPageDataStorage::Instance();
        for (catalogue::AddonPageData* record :
             page.ElementsContainer().AddonsScrollRect().DataSource) {
            for (size_t i = 0; i < store.Count(); ++i) {
                if (&store.At(i) == record) {
                    places.push_back(i);
                }
            }
        }
        return places;
    }
    bool RunUntilShown(const AddonsListPage& page, const std::vector<size_t>& expected) {
        return RunUntil([&] { return Shown(page) == expected; }, 600);
    }

    void Type(const std::string& text) {
        ASSERT_TRUE(harness.TapObject("SearchField"));
        engine::ui::EventSystem::Instance().InjectText(text);
        harness.RunFrame();
    }
    static bool IsActive(std::string_view name) {
        engine::scene::SceneObject* object = Find(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    const std::vector<Item> kItems = {
        {"Samurai Castle", ContentKind::World, 300}, {"Samurai Sword", ContentKind::Addon, 500},
        {"Pixel Skin", ContentKind::Skin, 100},      {"Ocean Shader", ContentKind::Shader, 400},
        {"Forest", ContentKind::World, 200},         {"Castle Walls", ContentKind::Addon, 600},
    };

private:
    std::deque<std::string> _names;
};

TEST_F(AddonsListSearchTest, TypingFiltersTheListAndBackClearsTheSearchBeforeLeaving) {
    Fill(kItems);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilShown(*page, {0, 1, 2, 3, 4, 5}));

    Type("samurai");
    // Equal matches: the shorter name first.
    ASSERT_TRUE(RunUntilShown(*page, {1, 0}));
    ASSERT_TRUE(RunUntil([&] { return IsActive("AddonsListCard_1"); }));
    EXPECT_FALSE(IsActive("AddonsListCard_2"));
    EXPECT_FALSE(IsActive("NothingFound"));

    // Both words must be answered; the best name first.
    Type(" castle");
    ASSERT_TRUE(RunUntilShown(*page, {0}));

    const int pages = Main().Count();
    harness.PressBack();
    EXPECT_EQ(Main().Count(), pages) << "the first back only clears the search";
    EXPECT_EQ(page->Search().Query().Text, "");
    ASSERT_TRUE(RunUntilShown(*page, {0, 1, 2, 3, 4, 5}));
    harness.PressBack();
    FinishAnimations();
    EXPECT_EQ(Main().Count(), pages - 1);
}

// Portrait windows as well as a landscape one: every chip lies inside its row, where a tap
// reaches it (a chip past the row's end lay under the sort choice, which took the tap).
struct WindowSize {
    int width;
    int height;
};
void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
class AddonsListChipsTest : public AddonsListSearchTest,
                            public ::testing::WithParamInterface<WindowSize> {};

TEST_P(AddonsListChipsTest, ChipsFilterByKindAndTheSortOrders) {
    engine::render::Screen::Instance().SetPixelSize(GetParam().width, GetParam().height);
    harness.RunFrames(5);
    Fill(kItems);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilShown(*page, {0, 1, 2, 3, 4, 5}));

    const engine::math::Rect row = Find("KindFilters")->Transform().WorldRect();
    for (const char* chip : {"KindFilter_shader", "KindFilter_favourites"}) {
        const engine::math::Rect box = Find(chip)->Transform().WorldRect();
        EXPECT_TRUE(box.x >= row.x && box.XMax() <= row.XMax() + 0.5f) << chip << " is cut off";
    }
    struct Case {
        const char* chip;
        std::vector<size_t> shown;
    };
    for (const Case& step : std::vector<Case>{{"KindFilter_world", {0, 4}},
                                              {"KindFilter_addon", {1, 5}},
                                              {"KindFilter_all", {0, 1, 2, 3, 4, 5}},
                                              {"KindFilter_skin", {2}},
                                              {"KindFilter_shader", {3}},
                                              {"KindFilter_all", {0, 1, 2, 3, 4, 5}}}) {
        engine::scene::SceneObject* chip = Find(step.chip);
        ASSERT_NE(chip, nullptr);
        const engine::math::Rect box = chip->Transform().WorldRect();
        EXPECT_TRUE(box.x >= row.x && box.XMax() <= row.XMax()) << step.chip << " is cut off";
        ASSERT_TRUE(harness.TapObject(step.chip)) << step.chip;
        EXPECT_TRUE(RunUntilShown(*page, step.shown))
            << step.chip << " " << ::testing::PrintToString(Shown(*page));
    }

    engine::ui::Dropdown& sort = *Find("SortDropdown")->GetComponent<engine::ui::Dropdown>();
    ASSERT_EQ(sort.Options().size(), 3u);
    sort.SetValue(1);  // newest first
    EXPECT_TRUE(RunUntilShown(*page, {5, 1, 3, 0, 4, 2}));
    sort.SetValue(2);  // A–Z
    EXPECT_TRUE(RunUntilShown(*page, {5, 4, 3, 2, 0, 1}));
    ASSERT_TRUE(harness.TapObject("KindFilter_world"));
    EXPECT_TRUE(RunUntilShown(*page, {4, 0}));
}

// A chip's caption and every sort name fit in their boxes in every language (a chip's wrapped
// when the chips were narrow, and the longer sort names were cut).
TEST_F(AddonsListSearchTest, ChipAndSortCaptionsFitInEveryLanguage) {
    using localization::LanguageId;
    Fill(kItems);
    OpenList();
    for (LanguageId language :
         {LanguageId::English, LanguageId::Russian, LanguageId::Portuguese, LanguageId::Spanish}) {
        localization::NowLanguage::Instance().SetLanguage(language);
        harness.RunFrame();
        for (const char* chip : {"KindFilter_all", "KindFilter_addon", "KindFilter_world",
                                 "KindFilter_skin", "KindFilter_shader"}) {
            const auto& caption =
                *Find(chip)->FindDeep("Caption")->GetComponent<engine::ui::Text>();
            EXPECT_LE(caption.PreferredSize(caption.GetText(), 0).x,
                      caption.Transform().Rect().width)
                << chip << " " << caption.GetText();
        }
        engine::scene::SceneObject& sort = *Find("SortDropdown");
        const auto& label = *sort.FindDeep("Label")->GetComponent<engine::ui::Text>();
        for (const auto& option : sort.GetComponent<engine::ui::Dropdown>()->Options()) {
            EXPECT_LE(label.PreferredSize(option.text, 0).x, label.Transform().Rect().width)
                << option.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, AddonsListChipsTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{540, 720},
                                           WindowSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(AddonsListSearchTest, NothingFoundOffersToClearTheSearch) {
    Fill(kItems);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilShown(*page, {0, 1, 2, 3, 4, 5}));

    Type("zebra");
    ASSERT_TRUE(RunUntil([] { return IsActive("NothingFound"); }, 600));
    EXPECT_TRUE(Shown(*page).empty());
    EXPECT_FALSE(IsActive("AddonsListLoadingElement")) << "an empty result is final";
    EXPECT_FALSE(IsActive("AddonsListCard_0"));

    ASSERT_TRUE(harness.TapObject("ClearSearchButton"));
    EXPECT_FALSE(IsActive("NothingFound"));
    EXPECT_EQ(page->Search().Query().Text, "");
    EXPECT_EQ(Find("SearchField")->GetComponent<engine::ui::TextField>()->GetText(), "");
    ASSERT_TRUE(RunUntilShown(*page, {0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(RunUntil([] { return IsActive("AddonsListCard_0"); }));
}

TEST_F(AddonsListSearchTest, TheAdsAreCountedOverTheResults) {
    std::vector<Item> items;
    for (int i = 0; i < 14; ++i) {
        // Every other item is found: results 0 … 6 are store items 0, 2, … 12.
        items.push_back({(i % 2 == 0 ? "Dragon " : "Tiger ") + std::to_string(i)});
    }
    Fill(items);
    std::shared_ptr<AddonsListPage> page = OpenList();
    Type("dragon");
    ASSERT_TRUE(RunUntilShown(*page, {0, 2, 4, 6, 8, 10, 12}));
    auto& list = dynamic_cast<addons_list::AddonsListDynamicScrollRectWithNative&>(
        page->ElementsContainer().AddonsScrollRect());
    // Down to the last result: the ad after the fifth result card.
    for (int fling = 0; fling < 6 && list.LastUsedIndex() < 6; ++fling) {
        harness.Drag({270, 200}, {270, 700});
        harness.RunFrames(60);
    }
    ASSERT_TRUE(RunUntil([&] { return list.LastUsedIndex() == 6; }));
    ASSERT_FALSE(list.NativeInUse().empty());
    for (const auto& [key, native] : list.NativeInUse()) {
        EXPECT_EQ(key, 5);
    }
    const auto ad = std::find_if(list.CardsInUse().begin(), list.CardsInUse().end(),
                                 [](const auto& card) { return card.Index == 4; });
    ASSERT_NE(ad, list.CardsInUse().end());
    EXPECT_EQ(ad->Card->AddonPageData(), &AddonPageDataStorage::Instance().At(8));
}

TEST_F(AddonsListSearchTest, WithoutTheOptionalMembersTheChipsShowEverything) {
    Fill({{"Dragon"}, {"Tiger"}, {"Falcon"}}, /*isWithOptional=*/false);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntil([] { return IsActive("AddonsListCard_1"); }));
    EXPECT_FALSE(StoreSearchIndex::Instance().Index()->HasKinds());
    ASSERT_TRUE(harness.TapObject("KindFilter_skin"));
    EXPECT_TRUE(RunUntilShown(*page, {0, 1, 2}));
    EXPECT_FALSE(IsActive("NothingFound"));
    // A card without a kind has no kind label.
    EXPECT_FALSE(IsActive("AddonKind"));
}

// Without "Names" in the index, the search covers the names the cards have read.
TEST_F(AddonsListSearchTest, WithoutTheOptionalMembersTheLoadedNamesAreSearched) {
    Fill({{"Dragon Nest"}, {"Tiger Den"}, {"Falcon Tower"}}, /*isWithOptional=*/false);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntil([] {
        engine::scene::SceneObject* card = Find("AddonsListCard_2");
        engine::scene::SceneObject* name = card ? card->FindDeep("AddonName") : nullptr;
        return name && name->GetComponent<engine::ui::Text>()->GetText() == "Falcon Tower";
    }));
    EXPECT_FALSE(StoreSearchIndex::Instance().Index()->HasIndexNames());

    Type("tigre");  // a swapped letter
    ASSERT_TRUE(RunUntilShown(*page, {1})) << ::testing::PrintToString(Shown(*page));
    page->Search().ClearText();
    ASSERT_TRUE(RunUntilShown(*page, {0, 1, 2}));
    Type("tower");
    ASSERT_TRUE(RunUntilShown(*page, {2})) << ::testing::PrintToString(Shown(*page));
}

// Name files that an earlier run left in the cache count as loaded before any card reads them.
TEST_F(AddonsListSearchTest, WithoutTheOptionalMembersTheNameFilesInTheCacheAreSearched) {
    Fill({{"Dragon Nest"}, {"Tiger Den"}, {"Falcon Tower"}}, /*isWithOptional=*/false,
         /*cachedNames=*/{1});
    const catalogue::SearchIndex& index = *StoreSearchIndex::Instance().Index();
    catalogue::SearchQuery query;
    query.Text = "tigre";
    EXPECT_EQ(index.Query(query), (std::vector<uint32_t>{1}));
    query.Text = "falcon";
    EXPECT_TRUE(index.Query(query).empty()) << "a name never loaded is not searched";
}

// Without names in the index, the names read for the store's records are searched, each for its
// own item, also those read while the index is building; a record from elsewhere with the same
// keys is no item of it.
TEST_F(AddonsListSearchTest, NamesReadForRecordsFindTheirOwnItems) {
    Fill({{"Dragon"}, {"Tiger"}, {"Falcon"}}, /*isWithOptional=*/false);
    StoreSearchIndex& search = StoreSearchIndex::Instance();
    const AddonPageDataStorage& store = AddonPageDataStorage::Instance();
    using localization::LanguageId;
    // Given right after a rebuild: held until the index is ready, unless it was done at once.
    search.Rebuild(store, root / "cache" / "search.sqlite3");
    search.AddLoadedName(store.At(2), catalogue::AddonName{{{LanguageId::English, "Falcon"}}});
    ASSERT_TRUE(RunUntil([&] { return search.Index() != nullptr; }));
    search.AddLoadedName(store.At(1), catalogue::AddonName{{{LanguageId::English, "Tiger"}}});
    catalogue::AddonPageDataFromServer stranger(store.At(0).Keys(),
                                                catalogue::RewardAdType::InterAd);
    EXPECT_EQ(search.ItemOf(stranger), std::nullopt);
    search.AddLoadedName(stranger, catalogue::AddonName{{{LanguageId::English, "Dragon"}}});
    for (uint32_t item = 0; item < store.Count(); ++item) {
        EXPECT_EQ(search.ItemOf(store.At(item)), item);
    }
    const struct {
        const char* text;
        std::vector<uint32_t> found;
    } cases[] = {{"falcon", {2}}, {"tiger", {1}}, {"dragon", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        catalogue::SearchQuery query;
        query.Text = c.text;
        EXPECT_EQ(search.Index()->Query(query), c.found);
    }
}

// The app's teardown stops a build still under way: the exit does not wait for it, and it
// leaves no index behind.
TEST_F(AddonsListSearchTest, ACancelledBuildEndsWithoutAnIndex) {
    Fill(kItems, /*isWithOptional=*/true);
    StoreSearchIndex& search = StoreSearchIndex::Instance();
    int changes = 0;
    auto counting = search.OnIndexChanged.SubscribeScoped([&] { ++changes; });
    search.Rebuild(AddonPageDataStorage::Instance(), root / "cache" / "search.sqlite3",
                   catalogue::FolderToSave::FolderPath());
    ASSERT_TRUE(search.IsBuilding());
    search.CancelBuild();
    EXPECT_FALSE(search.IsBuilding());
    engine::core::WorkerPool::Instance().WaitIdle();
    harness.RunFrames(10);
    EXPECT_EQ(search.Index(), nullptr);
    EXPECT_EQ(changes, 0);
}

TEST_F(AddonsListSearchTest, CardsShowTheirKind) {
    Fill(kItems);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntil([] { return IsActive("AddonsListCard_0"); }));
    engine::scene::SceneObject* label = Find("AddonsListCard_0")->FindDeep("AddonKindText");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsActiveInHierarchy());
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "World");
}

}  // namespace
}  // namespace pages::testing
