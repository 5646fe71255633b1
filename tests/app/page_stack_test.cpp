/*
 * Compares the exact order in which pages record their stack calls with the order each stack
 * operation must keep. A test puts pages on the main stack or on a page's local stack, often
 * clears the journal right before the step it is about, and then reads only that step's entries.
 * Leaving the stack and being disposed are separate moments, so tests look at a page both while
 * its hide still plays and after FinishAnimations has run it out. Input, the active state of
 * containers, logs and analytics reports are checked beside the journal.
 */
#include "app/page_stack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/invalid_operation_error.h"
#include "app/page_system_fixture.h"
#include "engine/core/analytics_capture.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace app::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PageStackTest : public PageSystemFixture {
protected:
    // The main stack is static state shared by every test in the process. The fixture's destructor
    // resets it, so a test does not start with pages left by the one before.
    PageStack& Main() { return PageStack::MainPageStack(); }
};

TEST_F(PageStackTest, ShowPageLastOnAnEmptyStackShowsWithoutPreviousAndMakesThePageActive) {
    auto a = Simple("A");
    Main().ShowPageLast(a);

    // Enter comes before Show, and Last comes only after the show animation has started. A null
    // previous page is written as "none", and no PlayHide appears because nothing was covered.
    EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Show(none)", "A.PlayShow", "A.Last"));
    EXPECT_EQ(Main().LastPage(), a.get());
    EXPECT_TRUE(a->IsInStack());
    EXPECT_TRUE(a->IsTakingInput());
}

TEST_F(PageStackTest, InsertAtZeroOnTwoPagesRemovesBothAndHidesOnlyTheOldTop) {
    auto a = Simple("A");
    auto b = Simple("B");
    Main().ShowPageLast(a);
    Main().ShowPageLast(b);
    FinishAnimations();
    journal.clear();

    auto c = Simple("C");
    // Index 0 is the place C takes, and whatever stood from there up leaves: [A, B] becomes [C].
    Main().ShowPageAndInsertAtIndex(c, 0);

    // A was hidden under B long ago: it leaves idle and is disposed at once; B is the previous
    // page, hides now and is disposed only when that ends.
    EXPECT_THAT(journal, ElementsAre("C.Enter", "C.Show(B)", "B.PlayHide", "C.PlayShow", "A.Exit",
                                     "A.Dispose", "B.Exit", "B.NotLast", "C.Last"));
    ASSERT_EQ(Main().Count(), 1);
    EXPECT_EQ(Main().LastPage(), c.get());
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_FALSE(b->IsDisposed());
    // B loses input when it leaves the stack, although its page object lives until the hide
    // animation ends.
    EXPECT_FALSE(b->IsTakingInput());

    FinishAnimations();
    EXPECT_TRUE(b->IsDisposed());
    EXPECT_FALSE(b->Container().Object().IsActiveSelf());
}

TEST_F(PageStackTest, HideLastPageShowsThePreviousPageAndGivesItInputBack) {
    auto a = Simple("A");
    auto b = Simple("B");
    Main().ShowPageLast(a);
    Main().ShowPageLast(b);
    EXPECT_FALSE(a->IsTakingInput());
    journal.clear();

    Main().HideLastPage();

    // A gets no Enter, since it stayed in the stack while covered. Its show starts before B exits,
    // and it is told it is last only after B has gone.
    EXPECT_THAT(journal, ElementsAre("B.Hide(A)", "B.PlayHide", "A.PlayShow", "B.Exit", "A.Last"));
    EXPECT_EQ(Main().LastPage(), a.get());
    EXPECT_TRUE(a->IsTakingInput());
}

TEST_F(PageStackTest, ResetToAnIndexHidesOnlyTheTopAndLetsTheMiddlePagesLeave) {
    auto a = Simple("A");
    auto b = Simple("B");
    auto c = Simple("C");
    Main().ShowPageLast(a);
    Main().ShowPageLast(b);
    Main().ShowPageLast(c);
    FinishAnimations();
    journal.clear();

    Main().HideLastPageAndResetToIndex(0);

    // Index 0 names the page that stays on top, so [A, B, C] becomes [A]. B was covered and idle,
    // so Dispose follows its Exit directly; C is still sliding out and exits without a Dispose. B
    // gets no Hide or PlayHide.
    EXPECT_THAT(journal, ElementsAre("C.Hide(A)", "C.PlayHide", "A.PlayShow", "B.Exit", "B.Dispose",
                                     "C.Exit", "A.Last"));
    EXPECT_EQ(Main().Count(), 1);
}

TEST_F(PageStackTest, PositionsOutsideTheStackFailBeforeAnyPageLeaves) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    journal.clear();

    // The only position in a stack of one page is 0, so 1 is already outside, and the removal
    // below asks for two positions where one exists.
    EXPECT_THROW(Main().HideLastPageAndResetToIndex(1), std::out_of_range);
    EXPECT_THROW(Main().HideLastPageAndResetToIndex(-2), std::out_of_range);
    EXPECT_THROW(Main().RemoveFromStack(0, 2), std::out_of_range);
    EXPECT_THROW(Main().ShowPageAndInsertAtIndex(Simple("B"), -1), std::out_of_range);

    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(Main().Count(), 1);
}

TEST_F(PageStackTest, HidingOnAnEmptyStackIsAnInvalidOperation) {
    EXPECT_THROW(Main().HideLastPage(), InvalidOperationError);
    // On an empty stack even -1 gives the error for having nothing to hide, while -2 on a stack of
    // one page gives std::out_of_range.
    EXPECT_THROW(Main().HideLastPageAndResetToIndex(-1), InvalidOperationError);
}

TEST_F(PageStackTest, EscapeOnTheOnlyPageEmptiesTheMainStack) {
    engine::core::LogCapture log;
    auto a = Simple("A");
    Main().ShowPageLast(a);

    harness.PressBack();

    EXPECT_TRUE(Main().IsEmpty());
    EXPECT_FALSE(a->IsInStack());
    EXPECT_EQ(log.Count(engine::core::LogLevel::Exception), 0u);
    FinishAnimations();
    EXPECT_TRUE(a->IsDisposed());
}

TEST_F(PageStackTest, EscapeOfAPageWhoseStackIsEmptyIsLoggedAndReportedWithThePageName) {
    engine::core::LogCapture log;
    engine::core::AnalyticsCapture reports;
    auto a = Simple("A");  // never shown: its stack is empty

    // Hiding on an empty stack throws InvalidOperationError. OnEscape keeps it from its caller and
    // turns it into one log entry and one analytics report.
    EXPECT_NO_THROW(a->OnEscape());

    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "JournalPage"), 1u);
    ASSERT_EQ(reports.Count("unhandled_exception"), 1u);
    engine::core::AnalyticsReport report = reports.Reports()[0];
    EXPECT_NE(report.type.find("InvalidOperationError"), std::string::npos) << report.type;
    // The report's type carries the exception's name, and its message carries the page's class
    // name.
    EXPECT_EQ(report.message, a->TypeName());
}

TEST_F(PageStackTest, BackKeyIsIgnoredWhileTheTimeScaleIsZero) {
    auto a = Simple("A");
    Main().ShowPageLast(a);

    engine::core::Clock::Instance().SetTimeScale(0);
    harness.PressBack();
    EXPECT_EQ(Main().Count(), 1);

    // With the scale back at 1 the same page reacts to the same key, so the first press was
    // ignored because of the scale alone.
    engine::core::Clock::Instance().SetTimeScale(1);
    harness.PressBack();
    EXPECT_TRUE(Main().IsEmpty());
}

TEST_F(PageStackTest, PageThatDoesNotHideByEscapeStays) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    Main().HideLastPage();
    // The container returns to the pool in Dispose, which waits for the hide to end. Without these
    // frames the pool would have no free container to change.
    FinishAnimations();
    // The flag is read when a page takes the container: set it on the free one.
    ASSERT_EQ(simplePool->FreeCount(), 1u);
    simplePool->FreePages().front()->isHideByEscape = false;
    auto b = Simple("B");
    Main().ShowPageLast(b);

    harness.PressBack();

    EXPECT_EQ(Main().Count(), 1);
    EXPECT_FALSE(b->IsHideByEscape());
}

TEST_F(PageStackTest, PopupOnALocalStackTakesTheInputAndTheBackKeyClosesItFirst) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    // The popup is built on a's local stack, so closing it changes that stack and leaves the main
    // one as it is.
    auto popup = Overlay("P", a->LocalPageStack());
    a->LocalPageStack().ShowPageLast(popup);
    FinishAnimations();

    EXPECT_TRUE(a->Container().Object().IsActiveSelf());  // still visible under the popup
    EXPECT_FALSE(a->IsTakingInput());
    EXPECT_TRUE(popup->IsTakingInput());

    harness.PressBack();
    EXPECT_TRUE(a->LocalPageStack().IsEmpty());
    EXPECT_EQ(Main().Count(), 1);
    EXPECT_TRUE(a->IsTakingInput());

    harness.PressBack();
    EXPECT_TRUE(Main().IsEmpty());
}

TEST_F(PageStackTest, CoveredPageTakesItsPopupAlongAndOnlyThePopupTakesInputAfterwards) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    auto popup = Overlay("P", a->LocalPageStack());
    a->LocalPageStack().ShowPageLast(popup);
    FinishAnimations();
    journal.clear();

    auto b = Simple("B");
    Main().ShowPageLast(b);
    // The popup plays its hide and loses its last place together with A, but gets no Hide or Exit
    // of its own: it stays in A's local stack and so is not disposed.
    EXPECT_THAT(journal, ElementsAre("B.Enter", "B.Show(A)", "A.PlayHide", "P.PlayHide",
                                     "B.PlayShow", "A.NotLast", "P.NotLast", "B.Last"));
    FinishAnimations();
    EXPECT_FALSE(a->Container().Object().IsActiveSelf());
    EXPECT_FALSE(popup->Container().Object().IsActiveSelf());
    EXPECT_FALSE(popup->IsDisposed());
    journal.clear();

    Main().HideLastPage();
    // The popup comes back after its owner at both steps, and being on top of the local stack it
    // receives the input instead of A.
    EXPECT_THAT(journal, ElementsAre("B.Hide(A)", "B.PlayHide", "A.PlayShow", "P.PlayShow",
                                     "B.Exit", "A.Last", "P.Last"));
    FinishAnimations();
    EXPECT_TRUE(popup->Container().Object().IsActiveSelf());
    EXPECT_TRUE(popup->IsTakingInput());
    EXPECT_FALSE(a->IsTakingInput());
}

TEST_F(PageStackTest, PageIsDisposedAtTheEndOfItsHideAnimationOrAtOnceWhenIdle) {
    auto a = Simple("A");
    auto b = Simple("B");
    Main().ShowPageLast(a);
    Main().ShowPageLast(b);
    FinishAnimations();

    Main().HideLastPage();  // b leaves while its hide plays
    EXPECT_FALSE(b->IsInStack());
    // Half of the 0.4 s slide is 0.2 s, so the hide is still playing here.
    harness.AdvanceTime(kSlideDuration / 2);
    EXPECT_FALSE(b->IsDisposed());
    FinishAnimations();
    EXPECT_TRUE(b->IsDisposed());

    // No animator plays: removing a page disposes it in the call.
    auto c = Simple("C");
    Main().ShowPageLast(c);
    FinishAnimations();
    // The stack is [a, c]; only a goes and c keeps its place on top.
    Main().RemoveFromStack(0, 1);  // a, covered and idle
    EXPECT_TRUE(a->IsDisposed());
}

TEST_F(PageStackTest, HideAnimationStoppedByANewShowAlsoDisposesAPageThatLeft) {
    auto a = Simple("A");
    Main().ShowPageLast(a);
    auto popup = Overlay("P", a->LocalPageStack());
    a->LocalPageStack().ShowPageLast(popup);
    FinishAnimations();

    a->LocalPageStack().HideLastPage();  // the popup fades out and has left
    // No frames run between this call and the check: the interrupted fade itself must count as the
    // end of the hide.
    popup->PlayShowAnimation();          // stopping its fade ends the hide at once
    EXPECT_TRUE(popup->IsDisposed());
}

TEST_F(PageStackTest, EveryEnterAndLeaveIsLoggedWithTheClassName) {
    engine::core::LogCapture log;
    auto a = Simple("A");
    Main().ShowPageLast(a);
    Main().HideLastPage();

    // The name drops the namespace of the outer class but keeps that of the template argument.
    EXPECT_EQ(a->TypeName(), "JournalPage<app::UISimplePage>");
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Info,
                                  a->TypeName() + " entered the main stack"),
              1u);
    EXPECT_EQ(
        log.CountContaining(engine::core::LogLevel::Info, a->TypeName() + " left the main stack"),
        1u);
}

}  // namespace
}  // namespace app::testing
