/*
 * Checks what an event promises while its list of handlers changes: during a raise, after the
 * event itself is destroyed, and from two threads at once. Subscribe returns an id that Remove
 * takes, while SubscribeScoped returns a handle that removes its handler when it goes out of
 * scope.
 */
#include "platform/ads_sdk/sdk_event.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform::ads_sdk {
namespace {

TEST(SdkEventTest, HandlersRunInOrderAndOnesRemovedDuringARaiseAreSkipped) {
    SdkEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; the real id is filled in
    // once the second subscription exists.
    uint64_t second = 0;
    uint64_t first = event.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.Remove(second);
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Subscribe([&](int) {
        calls.push_back("third");
        // A handler added during a raise waits for the next one. Raise 7 adds the first "late",
        // and raise 8 calls it once while adding another that is not yet heard.
        event.Subscribe([&](int) { calls.push_back("late"); });
    });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third"}));
    event.Remove(first);
    calls.clear();
    event.Raise(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
}

TEST(SdkEventTest, AScopedSubscriptionEndsWithItsHandleAndOutlivesTheEvent) {
    int calls = 0;
    auto event = std::make_unique<SdkEvent<>>();
    {
        auto subscription = event->SubscribeScoped([&] { ++calls; });
        event->Raise();
    }
    event->Raise();
    EXPECT_EQ(calls, 1);
    auto outliving = event->SubscribeScoped([&] { ++calls; });
    event.reset();
    outliving.Reset();  // the event is gone: nothing to remove, no crash
    EXPECT_EQ(calls, 1);
}

TEST(SdkEventTest, RaisesFromAnotherThreadReachEveryHandlerOnce) {
    SdkEvent<> event;
    std::atomic<int> calls = 0;
    event.Subscribe([&] { ++calls; });
    std::thread raiser([&] {
        for (int i = 0; i < 1000; ++i) {
            event.Raise();
        }
    });
    // Subscribing and removing on this thread meanwhile is safe.
    for (int i = 0; i < 1000; ++i) {
        event.Remove(event.Subscribe([] {}));
    }
    // The join comes before the counts are read, so that all 1000 raises are over by then.
    raiser.join();
    EXPECT_EQ(calls, 1000);
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
}  // namespace platform::ads_sdk
