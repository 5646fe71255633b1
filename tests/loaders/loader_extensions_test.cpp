#include "loaders/loader_extensions.h"

#include <gtest/gtest.h>

#include <chrono>

#include "loaders/file_loader.h"
#include "loaders/loader_test_fixture.h"

namespace loaders {
namespace {

using namespace std::chrono_literals;

class LoadOrJoinTest : public test::LoaderTest {};

// A second view of the same file while the first one's load runs: it hears that load's end
// instead of an InProgress that would leave it waiting.
TEST_F(LoadOrJoinTest, ARunningLoadIsJoinedAndItsSuccessShared) {
    server.AddHeldBody("/v12/shared.png", "picture");
    FileLoader loader("v12/shared.png", Location());
    auto first = loader.Load();
    ASSERT_TRUE(server.WaitForRequest("/v12/shared.png", 5s));
    auto joined = LoaderExtensions::LoadOrJoin(loader, [] { return true; });
    harness.RunFrames(3);
    EXPECT_FALSE(joined.IsDone());
    server.Release("/v12/shared.png");
    ASSERT_TRUE(RunUntilDone(joined));
    EXPECT_EQ(joined.Result(), LoadStatus::Success);
    EXPECT_TRUE(loader.IsLoaded());
    EXPECT_EQ(server.RequestCount("/v12/shared.png"), 1u);
}

// The first view closes and cancels the load it started: the second, still open, loads on its
// own; a second view that has closed too does not.
TEST_F(LoadOrJoinTest, ALoadCancelledByItsStarterIsStartedAgainOnlyWhileStillWanted) {
    for (bool isStillWanted : {true, false}) {
        SCOPED_TRACE(isStillWanted);
        const std::string route = isStillWanted ? "/v12/wanted.png" : "/v12/unwanted.png";
        server.AddHeldBody(route, "picture");
        FileLoader loader(route.substr(1), Location());
        auto first = loader.Load();
        ASSERT_TRUE(server.WaitForRequest(route, 5s));
        auto joined = LoaderExtensions::LoadOrJoin(loader, [&] { return isStillWanted; });
        loader.Cancel();
        server.Release(route);
        ASSERT_TRUE(RunUntilDone(first));
        EXPECT_EQ(first.Result(), LoadStatus::Cancel);
        ASSERT_TRUE(RunUntilDone(joined));
        EXPECT_EQ(joined.Result(), isStillWanted ? LoadStatus::Success : LoadStatus::Cancel);
        EXPECT_EQ(loader.IsLoaded(), isStillWanted);
        EXPECT_EQ(server.RequestCount(route), isStillWanted ? 2u : 1u);
    }
}

TEST_F(LoadOrJoinTest, AnIdleLoaderIsSimplyLoaded) {
    server.AddBody("/v12/idle.png", "picture");
    FileLoader loader("v12/idle.png", Location());
    test::EventRecorder events(loader);
    auto load = LoaderExtensions::LoadOrJoin(loader, [] { return true; });
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Milestones(), (std::vector<std::string>{"start", "success", "end Success"}));
}

}  // namespace
}  // namespace loaders
