/*
 * Checks how service objects are made, shared and destroyed, first on bare ServiceSlots and then
 * through EngineContext and AppContext, which put their own slots in front of the previous ones
 * while they live. The small services write to one shared journal as they come and go, so a test
 * compares the whole order of events at once. Tests that read the journal clear it first, because
 * it lasts for the whole process. The context tests compare addresses and counters to see which
 * context an Instance() call reached.
 */
#include "engine/core/service_slots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app_context.h"
#include "engine/core/clock.h"
#include "engine/core/engine_context.h"
#include "engine/core/random.h"
#include "engine/core/synchronization_context.h"
#include "engine/core/worker_pool.h"

namespace engine::core {
namespace {

// What the services below did, in order.
std::vector<std::string>& Journal() {
    // A local static is built on the first call, so no service can write to the journal before it
    // exists.
    static std::vector<std::string> journal;
    return journal;
}

struct Store {
    Store() { Journal().push_back("make store"); }
    ~Store() { Journal().push_back("destroy store"); }
};

// Uses the store from its constructor to its destructor.
struct Client {
    explicit Client(ServiceSlots& slots) : slots(slots) {
        // Asking here finishes the store before the client counts as made. Destroying last made
        // first then removes the client while the store is still there for its destructor.
        slots.Get<Store>();
        Journal().push_back("make client");
    }
    ~Client() {
        Journal().push_back(slots.Find<Store>() != nullptr ? "destroy client, store alive"
                                                           : "destroy client, store gone");
    }
    ServiceSlots& slots;
};

TEST(ServiceSlotsTest, OneObjectPerTypeMadeOnFirstUseAndDestroyedLastMadeFirst) {
    Journal().clear();
    {
        ServiceSlots slots;
        EXPECT_EQ(slots.Find<Client>(), nullptr);
        Client& client = slots.Get<Client>([&] { return std::make_unique<Client>(slots); });
        // The second factory must not run: the address is the same, and the journal below still
        // holds one \"make client\".
        EXPECT_EQ(&slots.Get<Client>([&] { return std::make_unique<Client>(slots); }), &client);
        EXPECT_EQ(slots.Find<Client>(), &client);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"make store", "make client"}));
    }
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"make store", "make client", "destroy client, store alive",
                                        "destroy store"}));
}

// Asks for the store while it is destroyed, after the store has gone.
struct LateUser {
    explicit LateUser(ServiceSlots& slots) : slots(slots) {}
    ~LateUser() {
        // Runs in the middle of Clear, when the store is already gone, so this call makes a new
        // one that Clear must destroy as well.
        slots.Get<Store>();
        Journal().push_back("late user done");
    }
    ServiceSlots& slots;
};

TEST(ServiceSlotsTest, ClearRunsHooksFirstAndDestroysWhatDestructorsAskForAgain) {
    Journal().clear();
    ServiceSlots slots;
    slots.Get<LateUser>([&] { return std::make_unique<LateUser>(slots); });
    // Made after the late user, so it is destroyed before it; the other order would leave the late
    // user finding the first store.
    slots.Get<Store>();
    slots.BeforeClear([&] {
        Journal().push_back(slots.Find<Store>() != nullptr ? "hook, store alive" : "hook, gone");
    });
    slots.Clear();
    // The store went first (made last); the late user made a fresh one, which went after it.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"make store", "hook, store alive", "destroy store",
                                        "make store", "late user done", "destroy store"}));
    // Find makes nothing, so null here shows that the store remade during Clear did not stay
    // behind in its slot.
    EXPECT_EQ(slots.Find<Store>(), nullptr);
    EXPECT_EQ(slots.Find<LateUser>(), nullptr);

    // Reset destroys one object; the next Get makes another.
    Journal().clear();
    slots.Get<Store>();
    slots.Reset<Store>();
    slots.Get<Store>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"make store", "destroy store", "make store"}));
}

// Slow to make: other threads that ask meanwhile must wait for this one.
struct Slow {
    Slow() {
        // Counted before the sleep, so a second construction started during those 20 ms would show
        // as 2.
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    static inline std::atomic<int> made{0};
};

TEST(ServiceSlotsTest, ThreadsAskingTogetherShareTheOneObject) {
    ServiceSlots slots;
    Slow::made = 0;
    std::vector<Slow*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element, and the joins below come before the reads, so the vector needs no lock.
        threads.emplace_back([&, i] { seen[i] = &slots.Get<Slow>(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Slow::made.load(), 1);
    for (Slow* object : seen) {
        EXPECT_EQ(object, seen[0]);
    }
}

TEST(EngineContextTest, InstancesResolveThroughTheInnermostContextUntilItGoes) {
    // A separate generator with the same seed gives the expected value: the outer one draws once
    // before the inner context and must give the second draw after it, whatever the inner one did
    // with seed 99.
    Random reference(3);
    reference.NextSeed();
    const uint32_t secondOfSeed3 = reference.NextSeed();

    EngineContext outer;
    Clock::Instance().BeginFrame(1);
    Random::Instance().Seed(3);
    Random::Instance().NextSeed();
    Clock* outerClock = &Clock::Instance();
    {
        EngineContext inner;
        EXPECT_EQ(&ServiceSlots::Engine(), &inner.Services());
        EXPECT_NE(&Clock::Instance(), outerClock);
        EXPECT_EQ(Clock::Instance().FrameCount(), 0);
        // Two frames here against one outside: a shared clock would show 3 at the end instead of
        // 1.
        Clock::Instance().BeginFrame(1);
        Clock::Instance().BeginFrame(1);
        Random::Instance().Seed(99);
        Random::Instance().NextSeed();
    }
    EXPECT_EQ(&ServiceSlots::Engine(), &outer.Services());
    EXPECT_EQ(&Clock::Instance(), outerClock);
    EXPECT_EQ(Clock::Instance().FrameCount(), 1);
    EXPECT_EQ(Random::Instance().NextSeed(), secondOfSeed3);
}

TEST(EngineContextTest, DestroyingOneFinishesTheWorkersAndEmptiesTheFrameQueue) {
    // Declared outside the context's scope because the jobs hold a reference to it and may still
    // be running while the context is destroyed.
    std::atomic<int> ran{0};
    {
        EngineContext context;
        for (int i = 0; i < 20; ++i) {
            WorkerPool::Instance().Enqueue([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ran;
                SynchronizationContext::FrameThread().Post([] {});
            });
        }
    }
    // Nothing waits for the jobs explicitly, so reaching 20 depends on the context's destructor
    // letting queued work finish.
    EXPECT_EQ(ran.load(), 20);
    EXPECT_EQ(SynchronizationContext::FrameThread().PendingCount(), 0u);
}

TEST(EngineContextTest, ItsWorkersUseItsServicesWhileAnotherContextIsCurrent) {
    EngineContext first;
    Clock* firstClock = &Clock::Instance();
    // Taken while the first context is current; after the second is made, Instance() goes to the
    // newer one.
    WorkerPool& firstPool = WorkerPool::Instance();
    EngineContext second;
    ASSERT_NE(&Clock::Instance(), firstClock);
    std::atomic<Clock*> seen{nullptr};
    firstPool.Enqueue([&] { seen = &Clock::Instance(); });
    // The time limit turns a job that never runs into a failed comparison with null instead of an
    // endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.load() == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen.load(), firstClock);
}

TEST(AppContextTest, HoldsTheAppLayerAndRestoresTheOneBefore) {
    ServiceSlots& before = ServiceSlots::App();
    Journal().clear();
    {
        AppContext context;
        EXPECT_EQ(&ServiceSlots::App(), &context.Services());
        // Nothing in this block destroys the store, so the \"destroy store\" entry must come from
        // the context ending.
        ServiceSlots::App().Get<Store>();
    }
    EXPECT_EQ(&ServiceSlots::App(), &before);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"make store", "destroy store"}));
}

}  // namespace
}  // namespace engine::core
