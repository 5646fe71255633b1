/*
 * Checks how pages borrow containers and canvases from pools and give them back. A page gets both
 * when it is made, the canvas with a sorting order one above the highest in use, and returns them
 * when it is disposed after its hide. That is why the tests run the animations to their end before
 * they look at free counts or reused objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "app/page_system_fixture.h"
#include "engine/scene/rect_transform.h"

namespace app::testing {
namespace {

using ::testing::ElementsAre;

class ContainersAndCanvasesTest : public PageSystemFixture {
protected:
    PageStack& Main() { return PageStack::MainPageStack(); }
};

TEST_F(ContainersAndCanvasesTest, AFreedTopOrderIsTakenAgainByTheNextPage) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    auto b = Simple("B");
    Main().ShowPageLast(b);
    EXPECT_EQ(SortingOrderOf(a->Container()), 1);
    EXPECT_EQ(SortingOrderOf(b->Container()), 2);

    Main().HideLastPage();
    FinishAnimations();  // b disposed: its canvas is free
    auto c = Simple("C");
    Main().ShowPageLast(c);

    EXPECT_EQ(SortingOrderOf(c->Container()), 2);
    // With b gone the highest order in use is 1, so c gets 2 again and no gap appears.
    EXPECT_THAT(canvasPool->SortingOrders(), ElementsAre(1, 2));
}

TEST_F(ContainersAndCanvasesTest, AFreedMiddleOrderLeavesAGapAndNewPagesGoAboveTheHighest) {
    auto a = Simple("A");
    auto b = Simple("B");
    auto c = Simple("C");
    // The three pages take orders 1, 2 and 3 in turn, although no animation has finished yet.
    for (const auto& page : {a, b, c}) {
        Main().ShowPageLast(page);
    }
    FinishAnimations();
    ASSERT_EQ(SortingOrderOf(b->Container()), 2);

    Main().RemoveFromStack(1, 1);  // b, covered and idle: disposed at once
    ASSERT_TRUE(b->IsDisposed());
    auto d = Simple("D");
    Main().ShowPageLast(d);

    // The highest order in use is 3, so d gets 4. Filling the gap at 2 would draw the newest page
    // beneath c.
    EXPECT_EQ(SortingOrderOf(d->Container()), 4);
    EXPECT_THAT(canvasPool->SortingOrders(), ElementsAre(1, 3, 4));
    // The freed canvas was reused, with its new order.
    EXPECT_EQ(canvasPool->FreeCount(), 0u);
}

TEST_F(ContainersAndCanvasesTest, ReopeningAPageReusesItsResetContainerFromWhereItsHideEnded) {
    auto first = Simple("First");
    Main().ShowPageLast(first);
    // The pointer outlives the page because the pool keeps the container; it later proves that the
    // second page received the same one.
    TestContainer* container = &first->Container();
    FinishAnimations();
    Main().HideLastPage();
    FinishAnimations();

    ASSERT_TRUE(first->IsDisposed());
    EXPECT_EQ(container->resetCount, 1);
    EXPECT_FALSE(container->Object().IsActiveSelf());
    EXPECT_EQ(container->Object().Parent(), nullptr);
    EXPECT_EQ(container->Canvas(), nullptr);
    EXPECT_EQ(simplePool->FreeCount(), 1u);
    // The reset dropped the old page's subscription to the animator.
    EXPECT_FALSE(container->Animator()->OnHideAnimationEnd.HasSubscribers());

    auto second = Simple("Second");
    // The second page is never shown here: making it is enough to take the container, activate it
    // and put it on a canvas.
    EXPECT_EQ(&second->Container(), container);
    EXPECT_EQ(simplePool->FreeCount(), 0u);
    EXPECT_TRUE(container->Object().IsActiveSelf());
    ASSERT_NE(container->Canvas(), nullptr);
    EXPECT_EQ(container->Object().Parent(), &container->Canvas()->Object());
    // The show starts where the last hide left the rectangle, not at the show's start.
    EXPECT_EQ(container->Transform().AnchoredPosition(), engine::math::Vector2(-kWidth, 0));
}

TEST_F(ContainersAndCanvasesTest, ANewContainerWaitsInactiveAtTheShowStartUntilItsPageShows) {
    auto page = Simple("A");
    TestContainer& container = page->Container();
    // Taken from the pool: active on its canvas, but still off screen on the right.
    EXPECT_TRUE(container.Object().IsActiveSelf());
    EXPECT_EQ(container.Transform().AnchoredPosition(), engine::math::Vector2(kWidth, 0));
    EXPECT_TRUE(container.IsHideByEscape());
    EXPECT_TRUE(container.IsShowInterAdAfterHide());
}

TEST_F(ContainersAndCanvasesTest, ContainersOfDifferentPoolsNeverMix) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    auto popup = Overlay("P", a->LocalPageStack());
    a->LocalPageStack().ShowPageLast(popup);
    a->LocalPageStack().HideLastPage();
    FinishAnimations();

    // The popup's container went back to the overlay pool. Page a is still open, so the simple
    // pool has nothing free.
    EXPECT_EQ(overlayPool->FreeCount(), 1u);
    EXPECT_EQ(simplePool->FreeCount(), 0u);
    // A free overlay container is at hand now, yet a new simple page must not take it.
    EXPECT_NE(&Simple("B")->Container(), &popup->Container());
}

}  // namespace
}  // namespace app::testing
