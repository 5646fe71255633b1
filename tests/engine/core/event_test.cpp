/*
 * Pins the contract of Event: handlers run in subscription order, a removal counts at once even in
 * the middle of a raise, and a handler added during a raise first runs in the next one. Handlers
 * append to a trace or bump a counter, and the tests compare the result after one or more raises.
 * The last tests cover scoped subscriptions, which remove their handler when reset or destroyed
 * and have to cope with an event that was moved or is already gone.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::core {
namespace {

using Trace = std::vector<std::string>;

TEST(EventTest, RaisesHandlersInSubscriptionOrderWithTheArguments) {
    Event<int, std::string> event;
    Trace trace;
    event.Raise(1, "nobody");  // no subscribers: nothing happens
    event.Subscribe([&](int n, std::string s) { trace.push_back("a" + std::to_string(n) + s); });
    event.Subscribe([&](int n, std::string s) { trace.push_back("b" + std::to_string(n) + s); });
    EXPECT_TRUE(event.HasSubscribers());
    EXPECT_EQ(event.Count(), 2u);

    event.Raise(2, "x");
    EXPECT_EQ(trace, (Trace{"a2x", "b2x"}));
}

TEST(EventTest, RemoveTakesOutOneHandlerAndRemoveAllEveryHandler) {
    Event<> event;
    int a = 0, b = 0;
    auto first = event.Subscribe([&] { ++a; });
    event.Subscribe([&] { ++b; });
    event.Remove(first);
    event.Remove(first);  // twice: no effect
    event.Remove({});     // an invalid handle: no effect
    // A null handler is refused with an invalid handle, so it does not show up in the count of one
    // below.
    EXPECT_FALSE(event.Subscribe(nullptr).IsValid());
    event.Raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(event.Count(), 1u);

    event.RemoveAll();
    event.Raise();
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

// The rule for changes during a raise, one scenario per case; each raises twice.
TEST(EventTest, ChangesDuringARaiseFollowOneRule) {
    struct Case {
        const char* name;
        // Handler "a" is subscribed first, then "b", then "c"; a runs `during` on its first run.
        void (*during)(Event<>& event, EventHandle self, EventHandle b, Trace& trace);
        Trace expected;
    };
    // Each expected trace joins both raises. When a removes b, the first raise already skips it,
    // giving a, c and then a, c again; when a adds a handler, the first raise stays a, b, c and
    // "new" appears at the end of the second.
    const Case cases[] = {
        {"a removes itself",
         [](Event<>& e, EventHandle self, EventHandle, Trace&) { e.Remove(self); },
         {"a", "b", "c", "b", "c"}},
        {"a removes a later handler",
         [](Event<>& e, EventHandle, EventHandle b, Trace&) { e.Remove(b); },
         {"a", "c", "a", "c"}},
        {"a adds a handler",
         [](Event<>& e, EventHandle, EventHandle, Trace& trace) {
             // The new handler captures the trace, which outlives the event's raises, and not the
             // locals of this call, which are gone when it runs.
             e.Subscribe([&trace] { trace.push_back("new"); });
         },
         {"a", "b", "c", "a", "b", "c", "new"}},
        {"a removes every handler",
         [](Event<>& e, EventHandle, EventHandle, Trace&) { e.RemoveAll(); },
         {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> event;
        Trace trace;
        bool isFirstRun = true;
        // Handler a captures both handles by reference, because they are assigned after its lambda
        // is built; they are set by the time of the first raise.
        EventHandle a, b;
        a = event.Subscribe([&] {
            trace.push_back("a");
            // The change is made once, so the second raise shows its lasting effect and does not
            // repeat it.
            if (std::exchange(isFirstRun, false)) {
                c.during(event, a, b, trace);
            }
        });
        b = event.Subscribe([&] { trace.push_back("b"); });
        event.Subscribe([&] { trace.push_back("c"); });
        event.Raise();
        event.Raise();
        EXPECT_EQ(trace, c.expected);
    }
}

TEST(EventTest, ANestedRaiseRunsToItsEndBeforeTheOuterOneGoesOn) {
    Event<int> event;
    Trace trace;
    event.Subscribe([&](int depth) {
        trace.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            event.Raise(1);
        }
    });
    // Declared ahead of the handler that removes it, but assigned last, so that c comes after b in
    // the order.
    EventHandle removedByInner;
    event.Subscribe([&](int depth) {
        trace.push_back("b" + std::to_string(depth));
        if (depth == 1) {
            event.Remove(removedByInner);
        }
    });
    removedByInner =
        event.Subscribe([&](int depth) { trace.push_back("c" + std::to_string(depth)); });

    // a0 raises again: a1 runs, then b1 removes c, so the inner raise ends without c1. The outer
    // raise goes on with b0 and finds c gone, so c0 is missing too.
    event.Raise(0);
    // The inner raise removed c before the outer raise reached it.
    EXPECT_EQ(trace, (Trace{"a0", "a1", "b1", "b0"}));
}

TEST(EventTest, AThrowingHandlerStopsTheRaise) {
    Event<> event;
    int after = 0;
    event.Subscribe([] { throw std::runtime_error("handler"); });
    event.Subscribe([&] { ++after; });
    // The exception reaches the caller of Raise, and the handlers after the throwing one are
    // skipped.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventTest, AScopedSubscriptionRemovesItselfOnceAndMayOutliveItsEvent) {
    Event<> event;
    int calls = 0;
    {
        // Lives one scope longer than the subscription moved into it, so the raise between the two
        // closing braces tells a move from a removal.
        EventSubscription outer;
        {
            auto scoped = event.SubscribeScoped([&] { ++calls; });
            EXPECT_TRUE(scoped.IsActive());
            outer = std::move(scoped);
            // Reading the moved-from object is intended: it must be inactive, or its destructor
            // would remove the handler now owned by outer.
            EXPECT_FALSE(scoped.IsActive());
        }
        event.Raise();  // moved, not removed
        EXPECT_EQ(calls, 1);
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());

    // On the heap so that the event can be destroyed before its subscription.
    auto event2 = std::make_unique<Event<>>();
    auto late = event2->SubscribeScoped([&] { ++calls; });
    event2.reset();
    late.Reset();  // the event is gone: nothing to do, and no crash
    EXPECT_FALSE(late.IsActive());
}

TEST(EventTest, AMovedEventKeepsItsHandlersAndScopedSubscriptions) {
    Event<> event;
    int calls = 0;
    auto scoped = event.SubscribeScoped([&] { ++calls; });
    Event<> moved = std::move(event);
    moved.Raise();
    EXPECT_EQ(calls, 1);
    // The subscription was made on the old object; resetting it must take the handler out of the
    // event that now holds it.
    scoped.Reset();
    moved.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::core
