#include "engine/core/object_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/task_completion_source.h"
#include "frame_test.h"

namespace engine::core {
namespace {

class ObjectRefTest : public FrameTest {};

class Base {
public:
    virtual ~Base() = default;
};

// A plain object as the loaders and pages are: a member that outlives the flag in destruction
// order records what a handle says while the object is being destroyed.
class Owner : public Base {
public:
    explicit Owner(std::vector<bool>& seenWhileDestroyed) : _probe{seenWhileDestroyed, {}} {
        _probe.owner = Weak();
    }

    ObjectRef<Owner> Weak() { return _lifetime.Weak(this); }

    // Waits for `gate`, then writes `value` into the object and the journal, if it is still
    // there.
    Task<> WriteAfter(Task<> gate, int value, std::vector<int>& journal) {
        ObjectRef<Owner> self = Weak();
        co_await gate;
        if (!self) {
            co_return;
        }
        written = value;
        journal.push_back(value);
    }

    std::optional<int> written;

private:
    struct Probe {
        std::vector<bool>& seen;
        ObjectRef<Owner> owner;
        ~Probe() { seen.push_back(owner.IsAlive()); }
    };

    Probe _probe;
    engine::core::Lifetime _lifetime;  // last member
};

TEST_F(ObjectRefTest, AHandleGoesMissingBeforeAnyOtherMemberOfItsObjectIsDestroyed) {
    std::vector<bool> seenWhileDestroyed;
    auto owner = std::make_unique<Owner>(seenWhileDestroyed);
    ObjectRef<Owner> handle = owner->Weak();
    ObjectRef<Base> asBase = handle;  // derived to base shares the flag
    ObjectRef<Owner> copy = handle;
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.Get(), owner.get());
    EXPECT_EQ(asBase.Get(), owner.get());

    owner.reset();

    EXPECT_EQ(seenWhileDestroyed, std::vector<bool>{false});
    for (bool isAlive : {handle.IsAlive(), asBase.IsAlive(), copy.IsAlive()}) {
        EXPECT_FALSE(isAlive);
    }
    EXPECT_TRUE(handle == nullptr);
}

TEST_F(ObjectRefTest, AStepThatWaitsGoesOnOnlyWhileItsObjectIsThere) {
    std::vector<bool> seen;
    TaskCompletionSource<> kept;
    TaskCompletionSource<> dropped;
    Owner stays(seen);
    auto gone = std::make_unique<Owner>(seen);
    std::vector<int> journal;
    auto first = stays.WriteAfter(kept.Task(), 1, journal);
    auto second = gone->WriteAfter(dropped.Task(), 2, journal);

    gone.reset();
    kept.SetResult();
    dropped.SetResult();  // resumes a step whose object no longer exists: it must touch nothing

    EXPECT_EQ(stays.written, 1);
    EXPECT_EQ(journal, std::vector<int>{1});
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(ObjectRefTest, EndingTheLifetimeEarlyMissesTheHandlesWhileTheObjectStillExists) {
    Lifetime lifetime;
    int target = 0;
    ObjectRef<int> handle = lifetime.Weak(&target);
    ObjectRef<int> ofNothing = lifetime.Weak<int>(nullptr);
    EXPECT_TRUE(handle);
    EXPECT_FALSE(ofNothing);

    lifetime.End();

    EXPECT_FALSE(lifetime.IsAlive());
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_TRUE(handle == ObjectRef<int>()) << "missing handles are equal";
    EXPECT_FALSE(lifetime.Weak(&target)) << "a handle taken after the end is missing too";
    EXPECT_EQ(handle.RawPointer(), &target) << "identity survives for comparisons";
}

using ObjectRefDeathTest = ObjectRefTest;

TEST_F(ObjectRefDeathTest, AMissingHandleOfAPlainObjectCannotBeDereferenced) {
    std::vector<bool> seen;
    auto owner = std::make_unique<Owner>(seen);
    ObjectRef<Owner> handle = owner->Weak();
    owner.reset();
    EXPECT_DEATH((void)handle->written, "missing");
}

}  // namespace
}  // namespace engine::core
