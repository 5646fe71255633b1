/*
 * Checks cancellation from both sides: a CancellationSource hands out tokens, callbacks are
 * registered on a token, and Cancel runs them before it returns. Register gives back a
 * registration that keeps the callback in place; once that is disposed or goes out of scope, the
 * callback is dropped. This is why the tests hold each registration in a variable even when they
 * never read it. Most of them record the calls in a Trace, so that order and number can be
 * compared together.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/analytics_capture.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/cancellation_token.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"

namespace engine::core {
namespace {

using Trace = std::vector<std::string>;

TEST(CancellationTest, CancelRunsTheCallbacksOnceInRegistrationOrder) {
    CancellationSource source;
    auto token = source.Token();
    Trace trace;
    auto first = token.Register([&] { trace.push_back("first"); });
    auto second = token.Register([&] { trace.push_back("second"); });
    EXPECT_FALSE(token.IsCancellationRequested());

    source.Cancel();
    source.Cancel();
    EXPECT_EQ(trace, (Trace{"first", "second"}));
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());

    auto late = token.Register([&] { trace.push_back("late"); });
    EXPECT_EQ(trace, (Trace{"first", "second", "late"})) << "runs at once when already cancelled";
}

// A throwing callback must not keep the others from running: the source is cancelled for good,
// so a callback skipped now (a timer wait's) would never run at all.
TEST(CancellationTest, AThrowingCallbackIsReportedAndTheOthersStillRun) {
    LogCapture log;
    AnalyticsCapture reports;
    CancellationSource source;
    Trace trace;
    auto first = source.Token().Register([&] {
        trace.push_back("first");
        throw std::runtime_error("callback broke");
    });
    auto second = source.Token().Register([&] { trace.push_back("second"); });

    EXPECT_NO_THROW(source.Cancel());
    EXPECT_EQ(trace, (Trace{"first", "second"}));
    // Cancel does not pass the exception on to its caller; it leaves an Exception entry in the log
    // and one report in the analytics.
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "callback broke"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
}

TEST(CancellationTest, AnUnregisteredCallbackDoesNotRun) {
    CancellationSource source;
    Trace trace;
    // Declared empty so that the first callback can capture it by reference; the real registration
    // is assigned below, before Cancel runs.
    CancellationRegistration later;
    auto first = source.Token().Register([&] {
        trace.push_back("first");
        later.Dispose();  // a later callback, before its turn
    });
    // Registered after the first callback, so its turn has not come when that one disposes it in
    // the middle of the Cancel call.
    later = source.Token().Register([&] { trace.push_back("later"); });
    {
        // The registration dies at the end of this block, which removes the callback before Cancel
        // is called.
        auto scoped = source.Token().Register([&] { trace.push_back("scoped"); });
    }
    source.Cancel();
    EXPECT_EQ(trace, (Trace{"first"}));
}

TEST(CancellationTest, ThrowIfCancellationRequestedThrowsTheCancellationError) {
    CancellationSource source;
    EXPECT_NO_THROW(source.Token().ThrowIfCancellationRequested());
    source.Cancel();
    // A try block instead of EXPECT_THROW, because the message is compared too; FAIL covers the
    // case where nothing is thrown.
    try {
        source.Token().ThrowIfCancellationRequested();
        FAIL() << "no exception";
    } catch (const OperationCanceledError& error) {
        EXPECT_STREQ(error.what(), "The operation was canceled.");
    }
}

TEST(CancellationTest, TheNoneTokenIsNeverCancelled) {
    // A default-constructed token and None() must behave alike: registering on them is allowed,
    // but the callback is not run.
    for (const auto& token : {CancellationToken(), CancellationToken::None()}) {
        EXPECT_FALSE(token.CanBeCanceled());
        EXPECT_FALSE(token.IsCancellationRequested());
        bool isCalled = false;
        auto registration = token.Register([&] { isCalled = true; });
        EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
        EXPECT_FALSE(isCalled);
    }
    EXPECT_TRUE(CancellationSource().Token().CanBeCanceled());
}

TEST(CancellationTest, AfterDisposeCancelDoesNothingAndTokensStayUsable) {
    CancellationSource source;
    auto token = source.Token();
    bool isCalled = false;
    auto registration = token.Register([&] { isCalled = true; });
    // Dispose drops the registered callback and makes the later Cancel ineffective, so the token
    // goes on reporting that nothing was cancelled.
    source.Dispose();
    source.Cancel();
    EXPECT_FALSE(isCalled);
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    // Registering on a token whose source is disposed must neither throw nor run the callback.
    auto later = token.Register([&] { isCalled = true; });
    EXPECT_FALSE(isCalled);

    CancellationSource cancelled;
    // The reverse order: a cancellation made before Dispose stays visible, even to a token taken
    // afterwards.
    cancelled.Cancel();
    cancelled.Dispose();
    EXPECT_TRUE(cancelled.Token().IsCancellationRequested()) << "dispose keeps the state";
}

TEST(CancellationTest, CallbacksRunOnTheCancellingThread) {
    CancellationSource source;
    // Starts as the id of no thread, so the comparison also fails if the callback never runs.
    std::thread::id ranOn;
    auto registration = source.Token().Register([&] { ranOn = std::this_thread::get_id(); });
    std::thread canceller([&] { source.Cancel(); });
    // Take the id before join: a joined thread object returns the id of no thread.
    auto cancellerId = canceller.get_id();
    canceller.join();
    EXPECT_EQ(ranOn, cancellerId);
}

TEST(CancellationTest, CopiesOfASourceShareOneState) {
    CancellationSource source;
    // The copy refers to the same state, so cancelling through it must show in the original.
    CancellationSource copy = source;
    copy.Cancel();
    EXPECT_TRUE(source.IsCancellationRequested());
}

}  // namespace
}  // namespace engine::core
