// What was downloaded, as the user meets it: a real download from the in-process server
// recorded in the data folder and shown as badges on the card and the item page (whose button
// then opens the file without fetching it again); an update once the index names another hash;
// the Downloads page deleting a file after its question and clearing pictures and texts under
// an open page; and favourites kept across a restart and a cleared cache, with one the
// catalogue dropped shown greyed out.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/cache_space.h"
#include "catalogue/folder_to_save.h"
#include "catalogue/item_records.h"
#include "loaders/file_sha256.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addons_list/addons_list_card.h"
#include "pages/addons_list/addons_list_page.h"
#include "pages/addons_list/addons_list_search_bar.h"
#include "pages/addons_list/browse_test_fixture.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/downloads/downloads_page.h"
#include "pages/open_mod/open_mod_page.h"

namespace pages::testing {
namespace {

using catalogue::DownloadState;
using catalogue::ItemRecords;
using downloads::DownloadsPage;

class DownloadsTest : public BrowseTestFixture {
protected:
    DownloadsTest() { BuildScene(); }

    // An item served with the index's optional members: its file's real size and hash.
    catalogue::AddonPageDataKeys Item(const std::string& slug, const std::string& body) {
        ItemFiles files;
        files.slug = slug;
        files.name = "Name of " + slug;
        files.addonBody = body;
        files.screenshotCount = 1;
        catalogue::AddonPageDataKeys keys = Serve(files);
        Describe(keys, files.name, body, 1700000000);
        return keys;
    }
    // The index's members for this body of the item's file.
    void Describe(catalogue::AddonPageDataKeys& keys, const std::string& name,
                  const std::string& body, int64_t updated) {
        _texts.push_back(name);
        keys.Optional.Names = {{localization::LanguageId::English, _texts.back()}};
        keys.Optional.Kind = catalogue::ContentKind::Addon;
        keys.Optional.AddonSize = body.size();
        keys.Optional.Updated = updated;
        const fs::path file = root / ("body-" + std::to_string(_texts.size()));
        std::ofstream(file, std::ios::binary) << body;
        _texts.push_back(loaders::FileSha256(file));
        keys.Optional.AddonSha256 = _texts.back();
    }

    static catalogue::AddonPageData& StoreItem(size_t index) {
        return catalogue::AddonPageDataStorage::Instance().At(index);
    }

    std::shared_ptr<addons_list::AddonsListPage> OpenList() {
        auto page = std::make_shared<addons_list::AddonsListPage>(Main());
        page->SetAddonPageDataStorage(catalogue::AddonPageDataStorage::Instance());
        Main().ShowPageLast(page);
        EXPECT_TRUE(RunUntil([] { return Card(0) != nullptr && Card(0)->IsReadyToUse(); }));
        return page;
    }
    static addons_list::AddonsListCard* Card(size_t index) {
        engine::scene::SceneObject* card = Find("AddonsListCard_" + std::to_string(index));
        return card != nullptr ? card->GetComponent<addons_list::AddonsListCard>() : nullptr;
    }
    static bool IsShown(engine::scene::SceneObject& within, std::string_view name) {
        engine::scene::SceneObject* object = within.FindDeep(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    std::shared_ptr<addon_page::AddonPage> OpenItem(catalogue::AddonPageData& item) {
        auto page = std::make_shared<addon_page::AddonPage>(Main());
        page->SetData(item);
        Main().ShowPageLast(page);
        FinishAnimations();
        return page;
    }
    static std::string ButtonCaption(const addon_page::AddonPage& page) {
        return page.ElementsContainer()
            .RewardButton()
            .Object()
            .Find("Caption")
            ->GetComponent<engine::ui::Text>()
            ->GetText();
    }

    // The download button, and yes when the item asks before a video (none is ready, so the
    // download starts at once).
    void TapDownload(addon_page::AddonPage& page) {
        ASSERT_TRUE(harness.TapObject("RewardButton"));
        ASSERT_TRUE(RunUntil([&] {
            return Top<open_mod::OpenModPage>() != nullptr || !page.LocalPageStack().IsEmpty();
        }));
        if (Top<open_mod::OpenModPage>() == nullptr) {
            FinishAnimations();
            ASSERT_TRUE(harness.TapObject("YesButton"));
        }
        ASSERT_TRUE(RunUntil([] { return Top<open_mod::OpenModPage>() != nullptr; }));
    }

    // Through the item page's button, as a user does (no ad is ready, so none shows).
    void Download(catalogue::AddonPageData& item) {
        std::shared_ptr<addon_page::AddonPage> page = OpenItem(item);
        std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
        ASSERT_NO_FATAL_FAILURE(TapDownload(*page));
        ASSERT_TRUE(RunUntil([&] { return addon->IsLoaded() && !addon->IsLoading(); }));
        // Back to the item page.
        Main().HideLastPage();
        FinishAnimations();
    }

    static fs::path CachedFile(std::string_view key) {
        return catalogue::FolderToSave::FolderPath() / std::string(key);
    }

    std::deque<std::string> _texts;
};

TEST_F(DownloadsTest, ADownloadIsRecordedAndShowsOnTheCardAndThePageWhoseButtonThenOpensIt) {
    const std::string body = "PK-first-version";
    catalogue::AddonPageDataStorage::Instance().SetKeys({Item("sky", body), Item("sea", "PK")});
    std::shared_ptr<addons_list::AddonsListPage> list = OpenList();
    EXPECT_FALSE(IsShown(Card(0)->Object(), "DownloadedBadge"));

    catalogue::AddonPageData& item = StoreItem(0);
    const std::string key(*item.Keys().AddonKey);
    ASSERT_NO_FATAL_FAILURE(Download(item));

    std::optional<catalogue::ItemSnapshot> record = ItemRecords::Instance().Download(key);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Sha256, std::string(*item.Keys().Optional.AddonSha256));
    EXPECT_EQ(record->Size, body.size());
    EXPECT_EQ(record->Updated, 1700000000);
    ASSERT_EQ(record->Names.size(), 1u);
    EXPECT_EQ(record->Names[0].Item, "Name of sky");
    EXPECT_TRUE(fs::exists(root / "data" / std::string(ItemRecords::FileName)));

    // The item page below the open-mod page follows the record at once.
    auto* page = Top<addon_page::AddonPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ButtonCaption(*page), "Open");
    EXPECT_TRUE(IsShown(*page->RootObject(), "DownloadedBadge"));
    EXPECT_FALSE(IsShown(*page->RootObject(), "UpdateBadge"));
    // Back in the list: the card shows it at once, the other card does not.
    Main().HideLastPage();
    FinishAnimations();
    ASSERT_EQ(Top<addons_list::AddonsListPage>(), list.get());
    EXPECT_TRUE(IsShown(Card(0)->Object(), "DownloadedBadge"));
    EXPECT_FALSE(IsShown(Card(1)->Object(), "DownloadedBadge"));

    // "Open": straight to the success state, with no ad question and no second transfer.
    std::shared_ptr<addon_page::AddonPage> again = OpenItem(item);
    const size_t requests = server.RequestCount(Path(key));
    ASSERT_TRUE(harness.TapObject("RewardButton"));
    auto* openMod = Top<open_mod::OpenModPage>();
    ASSERT_NE(openMod, nullptr);
    EXPECT_EQ(openMod->ElementsContainer().ResultText().Text()->GetText(),
              openMod->ElementsContainer().SuccessLoadingLocalizedText().front().Item);
    EXPECT_TRUE(openMod->ElementsContainer().OpenAddonButton().IsInteractable());
    EXPECT_EQ(server.RequestCount(Path(key)), requests);
    EXPECT_TRUE(again->LocalPageStack().IsEmpty()) << "no question before a video";

    // The system removes the file: neither badge, and the button downloads again.
    Main().HideLastPage();
    FinishAnimations();
    fs::remove(CachedFile(key));
    ItemRecords::Instance().OnChanged.Raise();
    EXPECT_EQ(ButtonCaption(*again), "Download");
    EXPECT_FALSE(IsShown(*again->RootObject(), "DownloadedBadge"));
    EXPECT_TRUE(ItemRecords::Instance().Download(key).has_value()) << "it stays in the list";
}

TEST_F(DownloadsTest, ANewHashInTheIndexShowsUpdateAndTheUpdateFetchesTheNewFile) {
    catalogue::AddonPageDataKeys first = Item("tree", "PK-version-1");
    catalogue::AddonPageDataStorage::Instance().SetKeys({first});
    ASSERT_NO_FATAL_FAILURE(Download(StoreItem(0)));
    Main().HideLastPage();
    FinishAnimations();
    const std::string key(*first.AddonKey);

    // A new index: the item's file has a new version.
    catalogue::AddonPageDataKeys second = first;
    Describe(second, "Name of tree", "PK-version-2-longer", 1800000000);
    server.AddBody(Path(key), "PK-version-2-longer");
    catalogue::AddonPageDataStorage::Instance().SetKeys({second});
    catalogue::AddonPageData& item = StoreItem(0);
    EXPECT_EQ(ItemRecords::Instance().StateOf(item.Keys()), DownloadState::Update);
    std::shared_ptr<addon_page::AddonPage> page = OpenItem(item);
    EXPECT_EQ(ButtonCaption(*page), "Update");
    EXPECT_TRUE(IsShown(*page->RootObject(), "UpdateBadge"));
    EXPECT_FALSE(IsShown(*page->RootObject(), "DownloadedBadge"));

    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    ASSERT_NO_FATAL_FAILURE(TapDownload(*page));
    ASSERT_TRUE(RunUntil([&] { return addon->IsLoaded() && !addon->IsLoading(); }));
    EXPECT_EQ(ReadFile(CachedFile(key)), "PK-version-2-longer");
    EXPECT_EQ(ItemRecords::Instance().Download(key)->Sha256,
              std::string(*second.Optional.AddonSha256));
    // Still under the open-mod page.
    EXPECT_EQ(ButtonCaption(*page), "Open");
    EXPECT_EQ(page->ElementsContainer().Badge().State(), DownloadState::Downloaded);
}

TEST_F(DownloadsTest, ThePageDeletesAFileAfterItsQuestionAndShowsTheEmptyNotice) {
    catalogue::AddonPageDataStorage::Instance().SetKeys({Item("old", "PK-a"), Item("new", "PK-b")});
    ASSERT_NO_FATAL_FAILURE(Download(StoreItem(0)));
    ASSERT_NO_FATAL_FAILURE(Download(StoreItem(1)));
    ForgetPages();

    auto page = std::make_shared<DownloadsPage>(Main());
    Main().ShowPageLast(page);
    FinishAnimations();
    ASSERT_EQ(page->ElementsContainer().Rows().size(), 2u);
    // Measured again once the rows' previews are in: nothing is being fetched meanwhile.
    ASSERT_TRUE(RunUntil([&] {
        for (downloads::DownloadRow* row : page->ElementsContainer().Rows()) {
            if (row->Object().FindDeep("Preview")->GetComponent<engine::ui::Image>()->Sprite() ==
                nullptr) {
                return false;
            }
        }
        return !page->IsBusy();
    }));
    page->Refresh();
    ASSERT_TRUE(RunUntil([&] { return page->Space().has_value() && !page->IsBusy(); }));
    EXPECT_EQ(page->Space()->ItemFiles, 8u + 2 * 64u) << "two files and their hash records";

    // Newest first, with the name, kind and size, and the badge.
    downloads::DownloadRow& newest = *page->ElementsContainer().Rows()[0];
    EXPECT_EQ(newest.Item().Key, std::string(*StoreItem(1).Keys().AddonKey));
    EXPECT_EQ(newest.Object().FindDeep("ItemName")->GetComponent<engine::ui::Text>()->GetText(),
              "Name of new");
    EXPECT_EQ(newest.Object().FindDeep("ItemDetail")->GetComponent<engine::ui::Text>()->GetText(),
              "Addon \u00B7 4 B");
    EXPECT_EQ(newest.Badge().State(), DownloadState::Downloaded);
    EXPECT_FALSE(page->ElementsContainer().EmptyNotice().IsActiveSelf());
    const std::string key = newest.Item().Key;
    // A tap on the row opens the item's page.
    newest.RowButton().OnClick().Raise();
    auto* item = Top<addon_page::AddonPage>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->AddonPageData(), &StoreItem(1));
    Main().HideLastPage();
    FinishAnimations();
    // No: nothing goes.
    newest.DeleteButton().OnClick().Raise();
    FinishAnimations();
    ASSERT_TRUE(harness.TapObject("NoButton"));
    FinishAnimations();
    EXPECT_TRUE(fs::exists(CachedFile(key)));
    // Yes: the file and its record go, and the row with them.
    page->ElementsContainer().Rows()[0]->DeleteButton().OnClick().Raise();
    FinishAnimations();
    auto* question = dynamic_cast<dialogue_box::DialogueBox*>(page->LocalPageStack().LastPage());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text().Text()->GetText(), "Delete the downloaded file of this item?");
    ASSERT_TRUE(harness.TapObject("YesButton"));
    EXPECT_FALSE(fs::exists(CachedFile(key)));
    EXPECT_FALSE(ItemRecords::Instance().Download(key).has_value());
    ASSERT_EQ(page->ElementsContainer().Rows().size(), 1u);
    EXPECT_EQ(page->ElementsContainer().Rows()[0]->Item().Key,
              std::string(*StoreItem(0).Keys().AddonKey));

    // A swipe to the left asks too; one up the list does not.
    engine::scene::SceneObject& last = page->ElementsContainer().Rows()[0]->Object();
    const engine::math::Vector2 middle = engine::testing::EngineHarness::ScreenCenterOf(last);
    const float width = static_cast<float>(engine::render::Screen::Instance().Width());
    harness.Drag(middle, middle + engine::math::Vector2{0, 60});
    FinishAnimations();
    EXPECT_TRUE(page->LocalPageStack().IsEmpty());
    harness.Drag(middle, middle - engine::math::Vector2{width * 0.5f, 0});
    FinishAnimations();
    ASSERT_FALSE(page->LocalPageStack().IsEmpty()) << "the swipe asked nothing";
    EXPECT_NEAR(engine::testing::EngineHarness::ScreenCenterOf(last).x, middle.x, 1)
        << "the row came back";
    ASSERT_TRUE(harness.TapObject("YesButton"));
    EXPECT_TRUE(page->ElementsContainer().Rows().empty());
    EXPECT_TRUE(page->ElementsContainer().EmptyNotice().IsActiveSelf());
}

// A row whose picture a card is still fetching joins that fetch and shows the picture when it
// ends (asking the loader again answered "in progress" at once and left the row empty).
TEST_F(DownloadsTest, ARowWhosePreviewIsBeingFetchedShowsItOnceTheFetchEnds) {
    catalogue::AddonPageDataStorage::Instance().SetKeys({Item("held", "PK-a")});
    ASSERT_NO_FATAL_FAILURE(Download(StoreItem(0)));
    ForgetPages();
    FinishAnimations();
    const std::string key(*StoreItem(0).Keys().PreviewImageKey);
    std::error_code ignored;
    fs::remove(CachedFile(key), ignored);
    server.AddHeldBody("/" + key, pictureBytes);
    // The cache lost the picture, and a card has begun fetching it again.
    std::shared_ptr<loaders::IFileLoader> preview = StoreItem(0).PreviewImageLoader();
    ASSERT_FALSE(preview->IsLoaded());
    auto fetch = preview->Load();
    ASSERT_TRUE(server.WaitForRequest("/" + key, std::chrono::seconds(10)));

    auto page = std::make_shared<DownloadsPage>(Main());
    Main().ShowPageLast(page);
    FinishAnimations();
    ASSERT_EQ(page->ElementsContainer().Rows().size(), 1u);
    engine::ui::Image& picture = *page->ElementsContainer()
                                      .Rows()[0]
                                      ->Object()
                                      .FindDeep("Preview")
                                      ->GetComponent<engine::ui::Image>();
    EXPECT_EQ(picture.Sprite(), nullptr);
    server.Release("/" + key);
    EXPECT_TRUE(RunUntil([&] { return picture.Sprite() != nullptr; }));
}

TEST_F(DownloadsTest, ClearingKeepsItemFilesAndWhatAnOpenPageShowsAndTheOpenPageGoesOn) {
    catalogue::AddonPageDataStorage::Instance().SetKeys(
        {Item("shown", "PK-shown"), Item("other", "PK-other")});
    // The other item's files are fetched and let go: only the cache holds them.
    ASSERT_NO_FATAL_FAILURE(Download(StoreItem(1)));
    ASSERT_TRUE(RunUntil([] { return StoreItem(1).LiveLoaderCount() > 0; }));
    ForgetPages();
    FinishAnimations();
    ASSERT_TRUE(RunUntil([] { return StoreItem(1).LiveLoaderCount() == 0; }));
    const catalogue::AddonPageDataKeys& other = StoreItem(1).Keys();
    ASSERT_TRUE(fs::exists(CachedFile(other.ImageKeys[0])));
    ASSERT_TRUE(fs::exists(CachedFile(*other.DescriptionKey)));

    // An item page open below the Downloads page, its screenshot shown.
    std::shared_ptr<addon_page::AddonPage> shown = OpenItem(StoreItem(0));
    ASSERT_TRUE(RunUntil([&] {
        return shown->AddonTextFill().has_value() && shown->ElementsContainer()
                                                             .Images()[0]
                                                             ->GetComponent<engine::ui::Image>()
                                                             ->Sprite() != nullptr;
    }));
    auto page = std::make_shared<DownloadsPage>(Main());
    Main().ShowPageLast(page);
    FinishAnimations();
    // Measured once the row's preview is in: nothing is being fetched meanwhile.
    ASSERT_TRUE(RunUntil([&] {
        return page->ElementsContainer()
                       .Rows()[0]
                       ->Object()
                       .FindDeep("Preview")
                       ->GetComponent<engine::ui::Image>()
                       ->Sprite() != nullptr &&
               !page->IsBusy();
    }));
    page->Refresh();
    ASSERT_TRUE(RunUntil([&] { return page->Space().has_value() && !page->IsBusy(); }));
    const catalogue::CacheUse before = *page->Space();
    EXPECT_GT(before.Pictures, 0u);
    EXPECT_GT(before.Texts, 0u);

    ASSERT_TRUE(harness.TapObject("ClearCacheButton"));
    EXPECT_TRUE(page->IsBusy());
    ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }));
    const catalogue::AddonPageDataKeys& open = StoreItem(0).Keys();
    for (std::string_view key :
         {*other.DescriptionKey, *other.AddonNameFileKey, other.ImageKeys[0]}) {
        EXPECT_FALSE(fs::exists(CachedFile(key))) << key;
    }
    for (std::string_view key : {*open.DescriptionKey, *open.AddonNameFileKey, open.ImageKeys[0]}) {
        EXPECT_TRUE(fs::exists(CachedFile(key))) << key << " is held by the open page";
    }
    EXPECT_TRUE(fs::exists(CachedFile(*other.AddonKey))) << "item files stay";
    EXPECT_EQ(page->Space()->ItemFiles, before.ItemFiles);
    EXPECT_LT(page->Space()->Texts, before.Texts);

    // Back on the item page: its picture is still there, and the other item fetches its files
    // again when opened.
    Main().HideLastPage();
    FinishAnimations();
    EXPECT_NE(shown->ElementsContainer().Images()[0]->GetComponent<engine::ui::Image>()->Sprite(),
              nullptr);
    EXPECT_EQ(ItemRecords::Instance().StateOf(StoreItem(1).Keys()), DownloadState::Downloaded);
    std::shared_ptr<addon_page::AddonPage> reopened = OpenItem(StoreItem(1));
    ASSERT_TRUE(RunUntil([&] { return reopened->AddonTextFill().has_value(); }));
    EXPECT_TRUE(fs::exists(CachedFile(*other.DescriptionKey)));
    EXPECT_EQ(server.RequestCount(Path(*other.DescriptionKey)), 2u);
}

TEST_F(DownloadsTest, AFavouriteOutlivesARestartAndAClearedCacheAndADroppedOneIsGreyedOut) {
    catalogue::AddonPageDataKeys kept = Item("kept", "PK-k");
    catalogue::AddonPageDataKeys dropped = Item("dropped", "PK-d");
    catalogue::AddonPageDataStorage::Instance().SetKeys({kept, dropped, Item("plain", "PK-p")});
    for (size_t i : {0u, 1u}) {
        std::shared_ptr<addon_page::AddonPage> page = OpenItem(StoreItem(i));
        EXPECT_FALSE(page->ElementsContainer().Favourite().IsOn());
        ASSERT_TRUE(harness.TapObject("FavouriteToggle"));
        EXPECT_TRUE(page->ElementsContainer().Favourite().IsOn());
        ForgetPages();
        FinishAnimations();
    }
    // The next run reads the same file.
    {
        ItemRecords restarted(root / "data" / std::string(ItemRecords::FileName));
        EXPECT_TRUE(restarted.IsFavourite(*kept.AddonKey));
        EXPECT_TRUE(restarted.IsFavourite(*dropped.AddonKey));
        EXPECT_FALSE(restarted.IsFavourite(*StoreItem(2).Keys().AddonKey));
    }
    ASSERT_TRUE(RunUntil([] { return StoreItem(0).LiveLoaderCount() == 0; }));
    auto clear = catalogue::CacheSpace::ClearPicturesAndTextsAsync();
    ASSERT_TRUE(RunUntil([&] { return clear.IsDone(); }));
    EXPECT_FALSE(fs::exists(CachedFile(*kept.AddonNameFileKey)));
    EXPECT_TRUE(ItemRecords::Instance().IsFavourite(*kept.AddonKey));

    // A new catalogue without the dropped item: the chip lists the kept one, then the dropped
    // one greyed out under the name the records kept, which opens nothing.
    catalogue::AddonPageDataStorage::Instance().SetKeys({StoreItem(2).Keys(), kept});
    std::shared_ptr<addons_list::AddonsListPage> list = OpenList();
    Find("SearchBar")
        ->GetComponent<addons_list::AddonsListSearchBar>()
        ->KindFilter(addons_list::AddonsListSearchBar::kFavouritesChip)
        .OnClick()
        .Raise();
    ASSERT_TRUE(RunUntil(
        [] { return Card(1) != nullptr && Card(1)->IsReadyToUse() && Card(0)->IsReadyToUse(); }));
    const std::vector<catalogue::AddonPageData*>& shown =
        list->ElementsContainer().AddonsScrollRect().DataSource;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->Keys().AddonKey, kept.AddonKey);
    EXPECT_FALSE(Card(0)->IsGone());
    EXPECT_FALSE(IsShown(Card(0)->Object(), "GoneNotice"));
    EXPECT_TRUE(Card(1)->IsGone());
    EXPECT_TRUE(IsShown(Card(1)->Object(), "GoneNotice"));
    EXPECT_EQ(Card(1)->AddonNameText().Text()->GetText(), "Name of dropped");
    EXPECT_EQ(Find("GoneNoticeText")->GetComponent<engine::ui::Text>()->GetText(),
              "No longer in the catalogue");
    Card(1)->Object().GetComponent<engine::ui::Button>()->OnClick().Raise();
    harness.RunFrame();
    EXPECT_EQ(Top<addons_list::AddonsListPage>(), list.get()) << "a dropped item opens nothing";

    // Its heart lets it go, and the list follows.
    Card(1)->Favourite()->Toggle();
    ASSERT_TRUE(RunUntil(
        [&] { return list->ElementsContainer().AddonsScrollRect().DataSource.size() == 1u; }));
    EXPECT_FALSE(ItemRecords::Instance().IsFavourite(*dropped.AddonKey));
}

}  // namespace
}  // namespace pages::testing
