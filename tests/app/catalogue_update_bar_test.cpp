#include "pages/addons_list/catalogue_update_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_scene_fixture.h"
#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "catalogue/addon_page_data_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "pages/addons_list/addons_list_card.h"
#include "pages/addons_list/addons_list_page.h"

namespace app::testing {
namespace {

using pages::addons_list::AddonsListCard;
using pages::addons_list::CatalogueUpdateBar;

constexpr const char* kNewNameKey = "v12/addons/new/addon_name.txt";

// The index the server has after an upload: one item that the cached index does not know.
std::string NewIndex() {
    return std::string(R"([{"AddonNameFileKey": ")") + kNewNameKey +
           R"(", "DescriptionKey": "v12/addons/new/description.txt",)"
           R"( "PreviewImageKey": "v12/addons/new/icon.png", "ImageKeys": [],)"
           R"( "AddonKey": "v12/addons/new/Brand New.addonpack"}])";
}

AddonsListCard* FirstCard() {
    engine::scene::SceneObject* card =
        engine::testing::EngineHarness::FindObject("AddonsListCard_0");
    return card != nullptr ? card->GetComponent<AddonsListCard>() : nullptr;
}

std::string FirstCardNameKey() {
    AddonsListCard* card = FirstCard();
    if (card == nullptr || card->AddonPageData() == nullptr) {
        return {};
    }
    return std::string(card->AddonPageData()->Keys().AddonNameFileKey.value_or(""));
}

CatalogueUpdateBar* Bar() {
    engine::scene::SceneObject* bar =
        engine::testing::EngineHarness::FindObject("CatalogueUpdateBar");
    return bar != nullptr ? bar->GetComponent<CatalogueUpdateBar>() : nullptr;
}

class CatalogueUpdateBarTest : public AppSceneFixture {};

// The real app over the test server: a start with a cached index opens the list at once; the
// new index that the revalidation brings meanwhile waits behind the bar, and a tap on Show
// puts the new catalogue in the list.
TEST_F(CatalogueUpdateBarTest, ANewIndexWhileTheListIsOpenShowsTheBarAndATapShowsTheNewItem) {
    server.AddBody(kIndexPath, FixtureIndex());
    server.AddBody(std::string("/") + kNewNameKey,
                   R"({"Name": [{"Language": 10, "Item": "Brand New Item"}]})");
    Build();
    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));

    // An upload while the app was closed; its answer comes only once the list is open.
    server.AddHeldBody(kIndexPath, NewIndex());
    Restart();
    ASSERT_TRUE(RunUntilOnly("MainMenuPage")) << "a cached index: no wait for the server";
    ASSERT_TRUE(server.WaitForRequest(kIndexPath, std::chrono::seconds(10)));
    ASSERT_TRUE(harness.TapObject("ToAddonsButton"));
    ASSERT_TRUE(harness.RunUntil([] { return !FirstCardNameKey().empty(); }));
    EXPECT_EQ(catalogue::AddonPageDataStorage::Instance().Count(), 6u);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Shown(), CatalogueUpdateBar::State::Hidden);

    server.Release(kIndexPath);
    ASSERT_TRUE(
        harness.RunUntil([] { return Bar()->Shown() == CatalogueUpdateBar::State::Update; }));
    EXPECT_EQ(Bar()->Label().GetText(), "Catalogue updated");
    EXPECT_TRUE(Bar()->ShowButton().Object().IsActiveInHierarchy());
    EXPECT_NE(FirstCardNameKey(), kNewNameKey) << "the list is not yanked from under the user";
    EXPECT_EQ(catalogue::AddonPageDataStorage::Instance().Count(), 6u);

    // The bar slides in; the tap goes where it stands.
    engine::math::Rect last;
    ASSERT_TRUE(harness.RunUntil([&] {
        const engine::math::Rect now = Bar()->ShowButton().Object().Transform().WorldRect();
        const bool isStill = now == last;
        last = now;
        return isStill;
    }));
    app::PageStack& stack = app::PageStack::MainPageStack();
    std::weak_ptr<app::UIBasePage> oldPage = stack.At(stack.Count() - 1);
    ASSERT_TRUE(harness.TapObject("ShowButton"));
    // The page that showed the bar leaves (its cards are not read: their records went with
    // the old index); the fresh one shows the new catalogue and has nothing to tell.
    // The store keeps the records the leaving page's cards show until that page is gone (the
    // page itself: its pooled objects may serve the next list page at once).
    bool isStoreKeptWhileTheOldPageLives = true;
    ASSERT_TRUE(harness.RunUntil([&] {
        if (!oldPage.expired() && catalogue::AddonPageDataStorage::Instance().Count() != 6u) {
            isStoreKeptWhileTheOldPageLives = false;
        }
        return oldPage.expired();
    }));
    EXPECT_TRUE(isStoreKeptWhileTheOldPageLives);
    ASSERT_TRUE(harness.RunUntil([] {
        AddonsListCard* card = FirstCard();
        return FirstCardNameKey() == kNewNameKey &&
               card->AddonNameText().Text()->GetText() == "Brand New Item";
    }));
    EXPECT_EQ(catalogue::AddonPageDataStorage::Instance().Count(), 1u);
    EXPECT_EQ(engine::testing::EngineHarness::FindObject("AddonsListCard_1"), nullptr);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Shown(), CatalogueUpdateBar::State::Hidden);
}

}  // namespace
}  // namespace app::testing
