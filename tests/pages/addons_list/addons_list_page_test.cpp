/*
 * Drives the addons list through simulated frames, drags and taps, and checks which cards, ads and
 * spinner are attached, where they stand, and what is fetched and released. The base fixture opens
 * the page and reads the state of its list; the derived fixtures pick a window size and only then
 * build the scene, so that order must be kept. List tests fill the store, open the page, wait for
 * cards to attach and then scroll or close. The card tests work on a pool without a list, and the
 * prefetch tests follow shared loaders by counting requests at the server.
 */
#include "pages/addons_list/addons_list_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/native/native_containers_pool.h"
#include "engine/core/task_extensions.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addons_list/addons_list_card.h"
#include "pages/addons_list/addons_list_card_creator.h"
#include "pages/addons_list/addons_list_card_pool.h"
#include "pages/addons_list/addons_list_card_template.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect_with_native.h"
#include "pages/addons_list/addons_list_opener.h"
#include "pages/addons_list/browse_test_fixture.h"
#include "pages/addons_list/first_cards_prefetch.h"
#include "pages/main_menu/main_menu_page.h"

namespace pages::addons_list {
namespace {

using catalogue::AddonPageDataStorage;
using engine::math::Vector2;
using engine::scene::SceneObject;

// Leaves BuildScene to the derived fixtures, because some of them must set the screen's pixel size
// first. Inside this namespace `testing::` means the program's own test helpers, so names from
// GoogleTest need the leading `::`.
class AddonsListFixture : public testing::BrowseTestFixture {
protected:
    // Hands the page its storage before showing it, so the data is there when the page starts up.
    // The returned pointer keeps the page object alive after it is closed, which lets a test still
    // ask it about its disposal.
    std::shared_ptr<AddonsListPage> OpenList() {
        auto page = std::make_shared<AddonsListPage>(Main());
        page->SetAddonPageDataStorage(AddonPageDataStorage::Instance());
        Main().ShowPageLast(page);
        return page;
    }
    static AddonsListDynamicScrollRectWithNative& ListOf(const AddonsListPage& page) {
        // The cast is to a reference, so a container holding another kind of list throws
        // std::bad_cast here instead of passing on a null pointer.
        return dynamic_cast<AddonsListDynamicScrollRectWithNative&>(
            page.ElementsContainer().AddonsScrollRect());
    }
    // The list content's shown children: "card 3", "ad 5", "spinner".
    static std::vector<std::string> Shown(const AddonsListPage& page) {
        std::vector<std::string> shown;
        SceneObject& content = ListOf(page).ScrollRect()->Content()->Object();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            SceneObject& child = content.Child(i);
            // Inactive and destroyed children can still be among the content's children, so they
            // are skipped; otherwise a hidden spinner would be listed as shown.
            if (!child.IsActiveSelf() || child.IsDestroyed()) {
                continue;
            }
            const std::string& name = child.Name();
            // `rfind(prefix, 0) == 0` is a starts-with test. The prefix "AddonsListCard_" is 15
            // characters long, so "AddonsListCard_3" becomes "card 3"; the ad prefix below has 17.
            // Renaming these objects means changing the lengths here and in Rows as well.
            if (name.rfind("AddonsListCard_", 0) == 0) {
                shown.push_back("card " + name.substr(15));
            } else if (name.rfind("AddonsListNative_", 0) == 0) {
                shown.push_back("ad " + name.substr(17));
            } else {
                // An object of an unexpected kind keeps its own name, so it shows up in a failed
                // comparison instead of vanishing.
                shown.push_back(name == "AddonsListLoadingElement" ? "spinner" : name);
            }
        }
        return shown;
    }
    // Every ad k sits right after card k − 1 and, when it is attached, right before card k.
    static bool AreAdsInPlace(const AddonsListPage& page) {
        std::vector<std::string> shown = Shown(page);
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].rfind("ad ", 0) != 0) {
                continue;
            }
            const int key = std::stoi(shown[i].substr(3));
            if (key % 5 != 0 || i == 0 || shown[i - 1] != "card " + std::to_string(key - 1)) {
                return false;
            }
            if (i + 1 < shown.size() && shown[i + 1] != "card " + std::to_string(key) &&
                shown[i + 1] != "spinner") {
                return false;
            }
        }
        return true;
    }
    // A drag of the list in `steps` frames, a check after each frame, then the glide.
    void Fling(Vector2 from, Vector2 to, const std::function<void()>& check, int steps = 8,
               int glideFrames = 90) {
        harness.PointerDown(from);
        harness.RunFrame();
        check();
        for (int i = 1; i <= steps; ++i) {
            // Starting at 1 avoids repeating the press position, and the last step lands exactly
            // on `to`, so releasing there adds no further movement.
            harness.PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
            harness.RunFrame();
            check();
        }
        harness.PointerUp(to);
        for (int i = 0; i < glideFrames; ++i) {
            harness.RunFrame();
            check();
        }
    }
    // Gives -1 for a list without cards, which differs from index 0; loops that scroll until the
    // first index is 0 therefore do not take an empty list for the top.
    static int FirstIndex(const AddonsListPage& page) {
        const auto& cards = ListOf(page).CardsInUse();
        return cards.empty() ? -1 : cards.front().Index;
    }
    // Whether the list's view shows no gap: the content reaches each edge of the view, or the
    // list's own end is attached there.
    static bool IsViewCovered(const AddonsListPage& page) {
        AddonsListDynamicScrollRect& list = ListOf(page);
        // The cast to int comes before the subtraction, so an empty source gives -1 and not a huge
        // unsigned number. An empty list has nothing to cover the view with and counts as covered.
        const int last = static_cast<int>(list.DataSource.size()) - 1;
        if (last < 0) {
            return true;
        }
        engine::math::Rect view = list.Object().Transform().WorldRect();
        engine::math::Rect content = list.ScrollRect()->Content()->WorldRect();
        // World y grows upwards, so the top is covered when the content's YMax reaches the view's.
        // Half a unit is allowed for float rounding. With card 0 attached, space above it is the
        // list's real end and no gap.
        const bool isTopCovered = FirstIndex(page) == 0 || content.YMax() >= view.YMax() - 0.5f;
        const bool isBottomCovered =
            list.LastUsedIndex() == last || content.YMin() <= view.YMin() + 0.5f;
        return isTopCovered && isBottomCovered;
    }
    // Cards attach one per frame until the window's band is covered (three at 540 × 960).
    bool RunUntilCards(const AddonsListPage& page, size_t count) {
        // The last argument limits the wait to 600 frames, so a list that stops attaching makes
        // this return false and the caller's ASSERT fail, instead of hanging the run.
        return RunUntil([&] { return ListOf(page).CardsInUse().size() >= count; }, 600);
    }
};

class AddonsListPageTest : public AddonsListFixture {
protected:
    AddonsListPageTest() { BuildScene(); }
};

TEST_F(AddonsListPageTest, AnEmptyStoreShowsNoCardsAndKeepsTheSpinner) {
    FillStore(0);
    std::shared_ptr<AddonsListPage> page = OpenList();
    // The frames give a wrongly created card time to appear; checked right after opening, the list
    // would be empty in any case.
    harness.RunFrames(60);
    EXPECT_TRUE(ListOf(*page).CardsInUse().empty());
    EXPECT_EQ(Shown(*page), std::vector<std::string>{"spinner"});
}

// Three cards fill the window first, so the spinner must remain while items 3 and 4 are still to
// come. After the drag the last item is attached: the spinner goes, and the ad with key 5 stands
// at the end although there is no card 5 to follow it.
TEST_F(AddonsListPageTest, FiveItemsGiveFiveCardsAnAdAfterTheFifthAndNoSpinner) {
    FillStore(5);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilCards(*page, 3));
    FinishAnimations();
    EXPECT_TRUE(page->LoadingElement()->IsActiveSelf()) << "more items follow";
    EXPECT_EQ(Shown(*page), (std::vector<std::string>{"card 0", "card 1", "card 2", "spinner"}))
        << "the spinner stays after the last card";
    Fling({270, 200}, {270, 500}, [] {});
    EXPECT_EQ(Shown(*page),
              (std::vector<std::string>{"card 0", "card 1", "card 2", "card 3", "card 4", "ad 5"}));
    ASSERT_EQ(ListOf(*page).NativeInUse().size(), 1u);
    EXPECT_EQ(ListOf(*page).NativeInUse().front().first, 5);
    EXPECT_FALSE(page->LoadingElement()->IsActiveSelf());
}

TEST_F(AddonsListPageTest, EachCardShowsItsItemsNameAndPreview) {
    FillStore(3);
    std::shared_ptr<AddonsListPage> page = OpenList();
    // The size is part of the condition because the loop over the cards passes trivially while
    // none is attached. Waiting for readiness matters too, since the name and the preview arrive
    // after the card does.
    ASSERT_TRUE(RunUntil([&] {
        for (const AddonsListCardWithIndex& entry : ListOf(*page).CardsInUse()) {
            if (!entry.Card->IsReadyToUse()) {
                return false;
            }
        }
        return ListOf(*page).CardsInUse().size() == 3;
    }));
    for (const AddonsListCardWithIndex& entry : ListOf(*page).CardsInUse()) {
        SCOPED_TRACE(entry.Index);
        // Compares addresses, so the card must point at the storage's own record; an equal copy
        // would fail.
        EXPECT_EQ(entry.Card->AddonPageData(),
                  &AddonPageDataStorage::Instance().At(static_cast<size_t>(entry.Index)));
        EXPECT_EQ(entry.Card->AddonNameText().Text()->GetText(),
                  "Item " + std::to_string(entry.Index));
        EXPECT_FALSE(entry.Card->PreviewImage().IsLoadingState());
        EXPECT_NE(entry.Card->PreviewImage().GetComponent<engine::ui::Image>()->Sprite(), nullptr);
    }
}

TEST_F(AddonsListPageTest, ATapOpensThePageOfExactlyTheItemOnThatCard) {
    FillStore(8);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilCards(*page, 3));
    FinishAnimations();
    ASSERT_TRUE(harness.TapObject("AddonsListCard_1"));
    auto* opened = Top<addon_page::AddonPage>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->AddonPageData(), &AddonPageDataStorage::Instance().At(1));
    // The list page stays open under the addon page, which makes two.
    EXPECT_EQ(Main().Count(), 2);
}

TEST_F(AddonsListPageTest, ScrollingDownAndBackPutsTheAdsInTheSamePlaces) {
    FillStore(40);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilCards(*page, 3));
    FinishAnimations();
    int adsSeen = 0;
    int deepest = 0;
    size_t mostInUse = 0;
    // An ASSERT inside this lambda returns from the lambda only. The fling goes on after a
    // failure, and a broken order may be printed for many frames.
    auto check = [&] {
        ASSERT_TRUE(AreAdsInPlace(*page)) << ::testing::PrintToString(Shown(*page));
        adsSeen = std::max(adsSeen, static_cast<int>(ListOf(*page).NativeInUse().size()));
        deepest = std::max(deepest, FirstIndex(*page));
        mostInUse = std::max(mostInUse, ListOf(*page).CardsInUse().size());
    };
    // Stops when the last of the 40 items, index 39, is attached. The limit of six flings ends the
    // loop also when the list no longer scrolls; the checks after it then report that.
    for (int fling = 0; fling < 6 && ListOf(*page).LastUsedIndex() < 39; ++fling) {
        Fling({270, 200}, {270, 700}, check);
    }
    // A first index of 10 or more means that cards 0 to 9 had been detached, so the way back
    // really has to attach cards and ads again.
    EXPECT_GE(deepest, 10) << "the top cards were detached";
    for (int fling = 0; fling < 8 && FirstIndex(*page) != 0; ++fling) {
        Fling({270, 700}, {270, 200}, check);
    }
    // Lets the last movement settle, so that the order is also checked at rest.
    harness.RunFrames(120);
    check();
    EXPECT_EQ(FirstIndex(*page), 0);
    EXPECT_GE(adsSeen, 1);
    for (const auto& [key, native] : ListOf(*page).NativeInUse()) {
        EXPECT_EQ(key % 5, 0);
    }
    // How many cards are made depends on the machine (a card still filling is never taken
    // again; reuse is checked where the test can wait for the fillings to end), but never more
    // are attached than the window holds.
    EXPECT_LE(mostInUse, 8u) << "attached cards are bounded by the window (it holds about 6)";
}

// Needs no scene, since the column count follows from the two arguments alone. The widths agree
// with one column per full 600 units: 1199 gives 1, 1200 gives 2 and 1920 gives 3. Landscape
// raises the result to at least 2, as for 1080, and a width of 0 still gives one column.
TEST(AddonsListColumnsTest, ColumnsFollowTheViewsWidthWithTwoAtLeastInLandscape) {
    const struct {
        float width;
        bool isLandscape;
        int columns;
    } cases[] = {
        {1080, false, 1},  // an upright window: one card across, as drawn up
        {1199, false, 1},      {1200, false, 2},
        {1920, true, 3},       {1080, true, 2},  // landscape but narrow: still two
        {1799.9998f, true, 3},                   // 1000 × 600: three wide, give or take the float
        {0, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddonsListDynamicScrollRect::ColumnsFor(c.width, c.isLandscape), c.columns)
            << c.width << (c.isLandscape ? " landscape" : " portrait");
    }
}

// A landscape window: the page is 1920 units wide, so the cards stand three to a row.
class AddonsListLandscapeTest : public AddonsListFixture {
protected:
    AddonsListLandscapeTest() {
        // Must come before BuildScene, so that the scene is laid out for the landscape size from
        // the start.
        engine::render::Screen::Instance().SetPixelSize(1280, 720);
        BuildScene();
    }

    // Each card's place on screen, by index.
    static std::map<int, engine::math::Rect> Places(const AddonsListPage& page) {
        std::map<int, engine::math::Rect> places;
        for (const auto& card : ListOf(page).CardsInUse()) {
            places[card.Index] = card.Card->Object().Transform().WorldRect();
        }
        return places;
    }
    // The content's children in order, each row as the indices of its cards: "0 1 2", "ad 5".
    static std::vector<std::string> Rows(const AddonsListPage& page) {
        std::vector<std::string> rows;
        SceneObject& content = ListOf(page).ScrollRect()->Content()->Object();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            SceneObject& child = content.Child(i);
            if (!child.IsActiveSelf() || child.IsDestroyed()) {
                continue;
            }
            if (child.Name() == "AddonsListRow") {
                std::string row;
                for (size_t j = 0; j < child.ChildCount(); ++j) {
                    // Drops the 15 characters of "AddonsListCard_" from the name, so a row with
                    // cards 3 and 4 reads "3 4".
                    row += (j > 0 ? " " : "") + child.Child(j).Name().substr(15);
                }
                rows.push_back(row);
            } else if (child.Name().rfind("AddonsListNative_", 0) == 0) {
                rows.push_back("ad " + child.Name().substr(17));
            }
        }
        return rows;
    }
};

TEST_F(AddonsListLandscapeTest, CardsStandInRowsAndNoCardMovesWhenAnotherComesOrGoes) {
    FillStore(40);
    std::shared_ptr<AddonsListPage> page = OpenList();
    // Two rows and the ad after them cover the window.
    ASSERT_TRUE(RunUntilCards(*page, 5));
    FinishAnimations();
    // The strings below hold for three columns only. A run of five cards splits into 3 + 2, and
    // the short row is not filled up with card 5, because the ad has to come between card 4 and
    // card 5.
    ASSERT_EQ(ListOf(*page).Columns(), 3);
    // Rows of three within each run of five cards, the ad after the run.
    const std::vector<std::string> rows = Rows(*page);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "0 1 2");
    EXPECT_EQ(rows[1], "3 4");
    EXPECT_EQ(rows[2], "ad 5");
    std::map<int, engine::math::Rect> places = Places(*page);
    const engine::math::Rect view = ListOf(*page).Object().Transform().WorldRect();
    // Within a row, cards share their y and follow each other to the right without overlap. As y
    // grows upwards, "below" means that card 3's top edge lies under card 0's bottom edge.
    EXPECT_FLOAT_EQ(places[1].y, places[0].y);
    EXPECT_GT(places[1].x, places[0].XMax());
    EXPECT_GE(places[0].x, view.x);
    EXPECT_LE(places[2].XMax(), view.XMax());
    EXPECT_LT(places[3].YMax(), places[0].y) << "the next row is below";

    // Down and back: between two frames every card that stays attached moves by one and the
    // same offset (the scroll), and at most one card comes or goes.
    int deepest = 0;
    auto check = [&] {
        std::map<int, engine::math::Rect> now = Places(*page);
        // Taken from the first card that was also attached one frame earlier, and then required of
        // the others. If card 3 moved up by 12, card 4 must have moved up by 12 as well, within
        // 0.01. It stays empty when no card survived the frame.
        std::optional<Vector2> shift;
        for (const auto& [index, place] : now) {
            auto before = places.find(index);
            if (before == places.end()) {
                // A card that has just been attached has no earlier place to compare with.
                continue;
            }
            const Vector2 moved(place.x - before->second.x, place.y - before->second.y);
            if (!shift) {
                shift = moved;
            }
            ASSERT_NEAR(moved.x, 0, 0.01f) << "card " << index << " changed column";
            ASSERT_NEAR(moved.y, shift->y, 0.01f) << "card " << index << " moved on its own";
        }
        // Returns int because the difference may be negative: going from 5 cards to 4 must give
        // -1, while unsigned sizes would wrap round to a huge value.
        const auto size = [](const std::map<int, engine::math::Rect>& m) {
            return static_cast<int>(m.size());
        };
        ASSERT_LE(std::abs(size(now) - size(places)), 1);
        // Makes this frame the base for the next comparison, so it has to follow the checks.
        // Without it the offsets would add up over the whole fling, and cards attached later would
        // never be compared.
        places = std::move(now);
        deepest = std::max(deepest, FirstIndex(*page));
    };
    for (int fling = 0; fling < 6 && ListOf(*page).LastUsedIndex() < 39; ++fling) {
        Fling({640, 100}, {640, 400}, check);
    }
    EXPECT_GE(deepest, 10) << "the top rows were detached";
    for (int fling = 0; fling < 8 && FirstIndex(*page) != 0; ++fling) {
        Fling({640, 400}, {640, 100}, check);
    }
    EXPECT_EQ(FirstIndex(*page), 0);
}

// Changes the window while the list is open, so the list must notice the new size itself within
// ten frames, drop its rows and attach cards from index 0 again, now as direct children of the
// content.
TEST_F(AddonsListLandscapeTest, AWindowTurnedUprightFillsTheListAgainInOneColumn) {
    FillStore(12);
    std::shared_ptr<AddonsListPage> page = OpenList();
    // Two rows and the ad after them cover the window.
    ASSERT_TRUE(RunUntilCards(*page, 5));
    ASSERT_EQ(ListOf(*page).Columns(), 3);
    engine::render::Screen::Instance().SetPixelSize(540, 960);
    ASSERT_TRUE(RunUntil([&] { return ListOf(*page).Columns() == 1; }, 10));
    // Two cards cover the list below the search controls.
    ASSERT_TRUE(RunUntilCards(*page, 2));
    const std::vector<std::string> shown = Shown(*page);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "card 0");
    EXPECT_EQ(shown[1], "card 1");
    for (const auto& card : ListOf(*page).CardsInUse()) {
        // In one column a card stands at its full scale, also when it had been attached in a row
        // of three before.
        EXPECT_EQ(card.Card->Object().Transform().LocalScale().x, 1) << card.Index;
    }
}

TEST_F(AddonsListPageTest, ClosingGivesEverythingBackAndReopeningReusesIt) {
    FillStore(12);
    std::shared_ptr<AddonsListPage> page = OpenList();
    ASSERT_TRUE(RunUntilCards(*page, 3));
    FinishAnimations();
    Fling({270, 200}, {270, 500}, [] {});
    AddonsListPageElementsContainer& container = page->ElementsContainer();
    // Both counts are taken while the page is open, as closing empties the lists they come from.
    // Afterwards they are the yardstick: exactly this many cards and ads must be back in their
    // pools.
    const size_t created = ListOf(*page).CardsCreated();
    const size_t ads = ListOf(*page).NativeInUse().size();
    ASSERT_GE(ads, 1u);
    FinishAnimations();
    ASSERT_TRUE(harness.TapObject("BackButton"));
    FinishAnimations();
    ASSERT_TRUE(page->IsDisposed());
    // The elements container outlives the page, so its list can still be examined after disposal.
    // This is also why leftover cards, data or subscribers would matter: the next page gets the
    // same container.
    AddonsListDynamicScrollRectWithNative& list = ListOf(*page);
    EXPECT_TRUE(list.CardsInUse().empty());
    EXPECT_TRUE(list.DataSource.empty());
    EXPECT_TRUE(list.NativeInUse().empty());
    EXPECT_EQ(ads::native::NativeContainersPool::Pool()->FreeCount(), ads);
    EXPECT_EQ(list.CardPool()->FreeCount(), created);
    EXPECT_FALSE(list.OnLastElementAdded.HasSubscribers());

    // A card whose cancelled filling still runs is not handed out; wait until every one has ended
    // so that reuse does not hang on how busy the machine is.
    ASSERT_TRUE(harness.RunUntil([&] { return list.CardPool()->ReadyCount() == created; }));
    std::shared_ptr<AddonsListPage> again = OpenList();
    EXPECT_EQ(&again->ElementsContainer(), &container);
    ASSERT_TRUE(RunUntilCards(*again, 3));
    EXPECT_EQ(FirstIndex(*again), 0);
    EXPECT_EQ(Shown(*again).front(), "card 0");
    EXPECT_EQ(ListOf(*again).CardsCreated(), created) << "no new card while free ones are ready";
    EXPECT_LT(ListOf(*again).CardPool()->FreeCount(), created) << "the free cards are used again";
}

TEST_F(AddonsListPageTest, TheMainMenusAddonsButtonIsConnectedWhileTheSceneLives) {
    // The event is static and may have other subscribers, so the test compares with the count
    // before and does not expect a fixed number.
    const size_t before = main_menu::MainMenuPage::OnToAddonsButtonClick.Count();
    SceneObject* opener = Find("AddonsListOpener");
    ASSERT_NE(opener, nullptr);
    ASSERT_GE(before, 1u);
    // Destroys the object within the call, so the handler must be gone on the next line without a
    // frame in between.
    engine::scene::DestroyImmediate(*opener);
    EXPECT_EQ(main_menu::MainMenuPage::OnToAddonsButtonClick.Count(), before - 1);
}

// Cards and their pool, without a list: filling, recycling and reuse.
class AddonsListCardTest : public AddonsListFixture {
protected:
    // The pool asks the creator for new cards and the creator knows the pool, so each needs the
    // other's address. They are therefore connected in the body, once both members exist.
    AddonsListCardTest() : creator(AddonsListCardTemplate::Build) {
        BuildScene();
        pool.SetCreator(&creator);
        creator.SetPool(&pool);
    }

    AddonsListCardCreator creator;
    AddonsListCardPool pool;
};

// The server holds back the preview, which keeps the filling open for as long as the test needs.
// Returning the card to the pool is what cancels it.
TEST_F(AddonsListCardTest, ARecycledCardCancelsItsPreviewAndIsNotHandedOutWhileStillFilling) {
    testing::ItemFiles files;
    files.slug = "held";
    files.isPreviewHeld = true;
    catalogue::AddonPageData& item = Record(files, catalogue::RewardAdType::InterAd);
    const std::string route = "/v12/items/held/preview.png";
    // Held by the test too, so it sees the loader the cards share after they let go.
    std::shared_ptr<loaders::IFileLoader> preview = item.PreviewImageLoader();

    AddonsListCard& card = pool.GetFree();
    auto filling = card.SetAddonPageData(item);
    // Waits until the request has reached the server; otherwise the card might be recycled before
    // there is any transfer to cancel.
    ASSERT_TRUE(server.WaitForRequest(route, std::chrono::seconds(5)));
    ASSERT_TRUE(preview->IsLoading());
    EXPECT_TRUE(card.PreviewImage().IsLoadingState());
    EXPECT_FALSE(card.IsReadyToUse());

    pool.SetFree(card);
    EXPECT_EQ(card.Object().Parent(), &AddonsListCardPool::PoolParent());
    // The cancelled transfer ends a little later; until then the card is not given out.
    AddonsListCard& other = pool.GetFree();
    // The cancellation may already have ended by now, and then the pool may hand out the same card
    // again. Only while the card is still filling must the pool have made a second one.
    if (!card.IsReadyToUse()) {
        EXPECT_NE(&other, &card);
        EXPECT_EQ(creator.CreatedCount(), 2u);
    }
    ASSERT_TRUE(RunUntil([&] { return filling.IsDone(); }));
    EXPECT_TRUE(filling.IsCompletedSuccessfully()) << "a cancellation ends the filling quietly";
    EXPECT_TRUE(card.IsReadyToUse());
    // Neither loading nor loaded: the cancelled transfer left no file behind, so the next card has
    // to ask again.
    EXPECT_FALSE(preview->IsLoading());
    EXPECT_FALSE(preview->IsLoaded());
    EXPECT_FALSE(card.OnCardClickEvent.HasSubscribers());
    server.Release(route);

    // The next card for the same item starts the preview again.
    server.AddBody(route, pictureBytes, "image/png");
    pool.SetFree(other);
    AddonsListCard& reused = pool.GetFree();
    auto again = reused.SetAddonPageData(item);
    ASSERT_TRUE(RunUntil([&] { return again.IsDone(); }));
    EXPECT_TRUE(preview->IsLoaded());
    // One request was cancelled and one completed. A count of 1 would mean that the second card
    // never asked.
    EXPECT_EQ(server.RequestCount(route), 2u);
    EXPECT_FALSE(reused.PreviewImage().IsLoadingState());
}

// The file arrives but is not valid JSON, so the failure comes from reading it and not from the
// transfer. The filling ends as faulted, yet the card counts as ready, because a faulted card must
// still be able to return to use.
TEST_F(AddonsListCardTest, ANameFileThatCannotBeReadIsLoggedAndReportedOnceAndTheCardStaysUsable) {
    testing::ItemFiles files;
    files.slug = "broken";
    catalogue::AddonPageData& item = Record(files, catalogue::RewardAdType::InterAd);
    server.AddBody("/v12/items/broken/name.json", "{ not json");
    AddonsListCard& card = pool.GetFree();
    auto filling = card.SetAddonPageData(item);
    // Passes the task's exception on to the log and the reports. The counts below rest on this
    // call.
    engine::core::TaskExtensions::DontIgnoreException(filling);
    ASSERT_TRUE(RunUntil([&] { return filling.IsDone(); }));
    EXPECT_TRUE(filling.IsFaulted());
    EXPECT_TRUE(card.IsReadyToUse());
    EXPECT_EQ(log.Count(engine::core::LogLevel::Exception), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
    EXPECT_EQ(card.AddonNameText().Text()->GetText(), "");

    // Every card for the item fetches the file again, but the same fault in the same file is
    // written and reported once a run.
    for (int shown = 2; shown <= 3; ++shown) {
        pool.SetFree(card);
        AddonsListCard& next = pool.GetFree();
        auto again = next.SetAddonPageData(item);
        engine::core::TaskExtensions::DontIgnoreException(again);
        ASSERT_TRUE(RunUntil([&] { return again.IsDone(); }));
        EXPECT_TRUE(again.IsFaulted());
        // The number of the showing equals the total of requests: 2 on the second pass and 3 on
        // the third. The log counts after the loop stay at 1 all the same.
        EXPECT_EQ(server.RequestCount("/v12/items/broken/name.json"), static_cast<size_t>(shown));
    }
    EXPECT_EQ(log.Count(engine::core::LogLevel::Exception), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
}

// A proxy's page stored as the preview: one error, and the file leaves the cache, so that the
// next card for the item fetches the picture again instead of failing on it for good.
TEST_F(AddonsListCardTest, APreviewThatCannotBeDecodedIsDroppedAndFetchedAgainByTheNextCard) {
    testing::ItemFiles files;
    files.slug = "bad-preview";
    catalogue::AddonPageData& item = Record(files, catalogue::RewardAdType::InterAd);
    const std::string route = "/v12/items/bad-preview/preview.png";
    // Status and content type look like a picture, so the download succeeds and only the decoding
    // fails. That is the case in which a useless file could stay in the cache.
    server.AddBody(route, "<html><body>Please log in</body></html>", "image/png");
    AddonsListCard& card = pool.GetFree();
    auto filling = card.SetAddonPageData(item);
    engine::core::TaskExtensions::DontIgnoreException(filling);
    ASSERT_TRUE(RunUntil([&] { return filling.IsDone(); }));
    EXPECT_TRUE(filling.IsFaulted());
    EXPECT_EQ(log.Count(engine::core::LogLevel::Exception), 1u);
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "preview.png"), 1u);
    EXPECT_FALSE(item.PreviewImageLoader()->IsLoaded()) << "the broken file is gone";
    // No picture could be shown, so the card still counts as loading.
    EXPECT_TRUE(card.PreviewImage().IsLoadingState());

    server.AddBody(route, pictureBytes, "image/png");
    pool.SetFree(card);
    AddonsListCard& reused = pool.GetFree();
    auto again = reused.SetAddonPageData(item);
    ASSERT_TRUE(RunUntil([&] { return again.IsDone(); }));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(server.RequestCount(route), 2u);
    EXPECT_FALSE(reused.PreviewImage().IsLoadingState());
}

// A preview that could not be had shows the retry picture on the card: offline a tap asks at
// once (the loader would only ask again after its pause), and a file that could not be decoded
// is fetched again on the tap.
TEST_F(AddonsListCardTest, APreviewThatFailedShowsTheRetryPictureAndATapLoadsIt) {
    struct Case {
        const char* slug;
        bool isUndecodable;
    };
    // Each case has its own slug and thus its own record and route, so neither the cache nor the
    // request counts of the first case affect the second.
    for (const Case& test : {Case{"preview-offline", false}, Case{"preview-broken", true}}) {
        SCOPED_TRACE(test.slug);
        testing::ItemFiles files;
        files.slug = test.slug;
        catalogue::AddonPageData& item = Record(files, catalogue::RewardAdType::InterAd);
        const std::string route = std::string("/v12/items/") + test.slug + "/preview.png";
        if (test.isUndecodable) {
            server.AddBody(route, "<html><body>Please log in</body></html>", "image/png");
        } else {
            server.AddStatus(route, 503);
        }
        AddonsListCard& card = pool.GetFree();
        auto filling = card.SetAddonPageData(item);
        engine::core::TaskExtensions::DontIgnoreException(filling);
        widgets::ImageControllerWithLoadingElement& preview = card.PreviewImage();
        // The wait is for the retry picture and not for the filling, because the filling may still
        // be running while the loader pauses between attempts.
        ASSERT_TRUE(RunUntil([&] { return preview.IsRetryState(); }));
        EXPECT_FALSE(preview.loadingElement->Object().IsActiveSelf());
        EXPECT_TRUE(preview.retryButton->Object().IsActiveSelf());

        server.AddBody(route, pictureBytes, "image/png");
        // Read after the good answer is set up and before the tap, so the one request added below
        // is the tap's.
        const size_t asked = server.RequestCount(route);
        preview.retryButton->OnClick().Raise();
        EXPECT_FALSE(preview.IsRetryState());
        // No frame runs while this waits, so no pause of the loader can end meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Sleeps in real time while the transfer runs elsewhere. The deadline ends the wait if no
        // request comes, and the comparison after it then fails.
        while (server.RequestCount(route) == asked && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(server.RequestCount(route), asked + 1);
        ASSERT_TRUE(RunUntil([&] {
            return preview.GetComponent<engine::ui::Image>()->Sprite() != nullptr &&
                   !preview.IsLoadingState();
        }));
        EXPECT_FALSE(preview.retryButton->Object().IsActiveSelf());
        // The filling must have ended before the card goes back, or recycling would cancel it. Log
        // and reports are emptied afterwards so that one case's errors do not carry over into the
        // next.
        ASSERT_TRUE(RunUntil([&] { return filling.IsDone(); }));
        pool.SetFree(card);
        log.Clear();
        reports.Clear();
    }
}

// The list covers its view at both window sizes the app supports, at rest and while flung.
class AddonsListCoverageTest : public AddonsListFixture,
                               public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    AddonsListCoverageTest() {
        engine::render::Screen::Instance().SetPixelSize(GetParam().first, GetParam().second);
        BuildScene();
    }
};

TEST_P(AddonsListCoverageTest, TheCardsCoverTheWindowAtRestAndWhileFlung) {
    FillStore(60);
    std::shared_ptr<AddonsListPage> page = OpenList();
    FinishAnimations();
    harness.RunFrames(30);
    ASSERT_TRUE(IsViewCovered(*page));
    const float height = static_cast<float>(GetParam().second);
    int uncoveredFrames = 0;
    // Counts the uncovered frames instead of failing on the first, so the result tells how many of
    // the 3 × 97 checked frames showed a gap.
    auto check = [&] { uncoveredFrames += IsViewCovered(*page) ? 0 : 1; };
    for (int fling = 0; fling < 3; ++fling) {
        // The drag scales with the window: from 192 to 768 at a height of 960, and from 384 to
        // 1536 at 1920. Six steps make that 96 and 192 pixels a frame.
        Fling({GetParam().first * 0.5f, height * 0.2f}, {GetParam().first * 0.5f, height * 0.8f},
              check, 6);
    }
    // Without real scrolling, the zero below would say nothing about flinging.
    EXPECT_GT(FirstIndex(*page), 0) << "it did scroll";
    EXPECT_EQ(uncoveredFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, AddonsListCoverageTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             // Gives names such as "540x960". GoogleTest allows only letters,
                             // digits and underscores here, hence the "x" between the numbers.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// The store's first items, "item-0" …, with the first one's name answered only when released.
class FirstCardsPrefetchTest : public AddonsListFixture {
protected:
    FirstCardsPrefetchTest() {
        BuildScene();
        std::vector<catalogue::AddonPageDataKeys> keys;
        // Item 0's name is held so that one load is still running when the list opens, while the
        // other files can finish.
        for (int i = 0; i < 8; ++i) {
            testing::ItemFiles item;
            item.slug = "item-" + std::to_string(i);
            item.name = "Item " + std::to_string(i);
            item.screenshotCount = 1;
            item.isNameHeld = i == 0;
            keys.push_back(Serve(item));
        }
        AddonPageDataStorage::Instance().SetKeys(keys);
    }
    static std::string NamePath(int item) {
        return "/v12/items/item-" + std::to_string(item) + "/name.json";
    }
    static std::string PreviewPath(int item) {
        return "/v12/items/item-" + std::to_string(item) + "/preview.png";
    }
    static FirstCardsPrefetch& Prefetch() { return FirstCardsPrefetch::Instance(); }
    // Whether the prefetched files but the held name are loaded (asks their live loaders).
    static bool AreAllButTheHeldNameLoaded() {
        // Item 0 is asked for its preview only; from item 1 on, both the name and the preview must
        // be loaded.
        for (size_t i = 0; i < FirstCardsPrefetch::kCards; ++i) {
            catalogue::AddonPageData& record = AddonPageDataStorage::Instance().At(i);
            if (!record.PreviewImageLoader()->IsLoaded() ||
                (i > 0 && !record.AddonNameLoader()->IsLoaded())) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(FirstCardsPrefetchTest, FetchesTheFirstCardsAheadAndTheListJoinsTheLoadStillRunning) {
    Prefetch().Start(AddonPageDataStorage::Instance());
    ASSERT_TRUE(server.WaitForRequest(NamePath(0), std::chrono::seconds(10)));
    ASSERT_TRUE(RunUntil([&] { return AreAllButTheHeldNameLoaded(); }));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Name and preview are each asked for once for items below kCards and not at all for the
        // later ones, so the prefetch must stop at its limit.
        const size_t expected = i < static_cast<int>(FirstCardsPrefetch::kCards) ? 1 : 0;
        EXPECT_EQ(server.RequestCount(NamePath(i)), expected);
        EXPECT_EQ(server.RequestCount(PreviewPath(i)), expected);
    }
    std::shared_ptr<AddonsListPage> page = OpenList();
    // The cards are attached before the name is released, so the first card has to join a load
    // that is still open.
    ASSERT_TRUE(RunUntilCards(*page, 3));
    server.Release(NamePath(0));
    ASSERT_TRUE(RunUntil([&] {
        const auto& cards = ListOf(*page).CardsInUse();
        return !cards.empty() && cards.front().Index == 0 &&
               cards.front().Card->AddonNameText().Text()->GetText() == "Item 0";
    }));
    EXPECT_EQ(server.RequestCount(NamePath(0)), 1u) << "the card joined the prefetch's load";
    EXPECT_EQ(server.RequestCount(PreviewPath(1)), 1u) << "the card took the loaded preview";
    // Two loaders for each prefetched item, one for the name and one for the preview.
    EXPECT_EQ(Prefetch().HeldCount(), 2 * FirstCardsPrefetch::kCards) << "held for the hold";
    // One second past the hold makes the prefetch let go of its loaders. The name must still stand
    // on the card afterwards.
    harness.AdvanceTime(static_cast<double>(FirstCardsPrefetch::kHold.count()) + 1);
    EXPECT_EQ(Prefetch().HeldCount(), 0u);
    EXPECT_EQ(ListOf(*page).CardsInUse().front().Card->AddonNameText().Text()->GetText(), "Item 0")
        << "the card keeps its own hold";
}

// No list is open here, so the prefetch is the only holder of the loaders, and the end of its hold
// ends the unfinished transfer too.
TEST_F(FirstCardsPrefetchTest, LetsGoOfALoadThatDoesNotEndWithinItsHoldAndSkipsCachedFiles) {
    Prefetch().Start(AddonPageDataStorage::Instance());
    ASSERT_TRUE(server.WaitForRequest(NamePath(0), std::chrono::seconds(10)));
    ASSERT_TRUE(RunUntil([&] { return AreAllButTheHeldNameLoaded(); }));
    harness.AdvanceTime(static_cast<double>(FirstCardsPrefetch::kHold.count()) + 1);
    EXPECT_EQ(Prefetch().HeldCount(), 0u);
    EXPECT_EQ(AddonPageDataStorage::Instance().At(0).LiveLoaderCount(), 0u)
        << "nothing else held the name's loader: it went, and its transfer with it";

    // Everything but that name is in the cache now: only the name is asked for again.
    Prefetch().Start(AddonPageDataStorage::Instance());
    // Item 0's name was never completed, so it alone is held on the second start; its second
    // request joins the abandoned first one in the count.
    EXPECT_EQ(Prefetch().HeldCount(), 1u);
    server.Release(NamePath(0));
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount(NamePath(0)) == 2; }));
    EXPECT_EQ(server.RequestCount(PreviewPath(0)), 1u);
}

TEST_F(FirstCardsPrefetchTest, ALoadThatCannotSucceedIsLetGoAtOnce) {
    // Replaces the fixture's answer before the prefetch starts, so that the first request already
    // gets the 404.
    server.AddStatus(NamePath(1), 404);
    Prefetch().Start(AddonPageDataStorage::Instance());
    // Well within the hold: a missing file is asked for a few times, then given up.
    const int framesInTwentySeconds = 20 * 60;
    ASSERT_TRUE(
        RunUntil([&] { return AddonPageDataStorage::Instance().At(1).LiveLoaderCount() == 1; },
                 framesInTwentySeconds))
        << "the name's loader went once the 404s ended its load; the preview's stays";
    EXPECT_GE(server.RequestCount(NamePath(1)), 1u);
    EXPECT_TRUE(AddonPageDataStorage::Instance().At(1).PreviewImageLoader()->IsLoaded());
}

}  // namespace
}  // namespace pages::addons_list
