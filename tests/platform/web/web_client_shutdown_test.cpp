#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/app_context.h"
#include "platform/web/web_client.h"
#include "platform/web/web_request.h"
#include "platform/web/web_transfer.h"
#include "support/test_http_server.h"

namespace platform::web {
namespace {

using namespace std::chrono_literals;
using testing_support::TestHttpServer;

// The child process reports a broken expectation by its exit code and a line on stderr.
void Require(bool isMet, const char* what) {
    if (!isMet) {
        std::fprintf(stderr, "not met: %s\n", what);
        std::_Exit(3);
    }
}

bool IsEndedAsAborted(const WebRequest& request) {
    return request.IsDone() && request.Error() == WebTransfer::AbortedText;
}

// Built before the client, so destroyed after it when the program ends: its destructor is code
// running in static destruction with requests that outlived the client.
struct OutlivingRequests {
    std::shared_ptr<WebRequest> running;
    std::shared_ptr<WebRequest> unsent;

    ~OutlivingRequests() {
        Require(WebClient::IsShutDown(), "the client reports itself shut down after its end");
        unsent->Send();
        Require(IsEndedAsAborted(*unsent), "a request sent after the client's end is aborted");
        unsent->Abort();
        running->Abort();
        running.reset();
        unsent.reset();
        std::fprintf(stderr, "outliving requests dropped\n");
    }
};

[[noreturn]] void RunPastTheClientsEnd() {
    static TestHttpServer server;  // first built, so the last destroyed
    static OutlivingRequests outliving;
    server.AddSlowBody("/slow", 16 << 20, 16 << 10, 20ms);
    outliving.unsent = WebRequest::Get(server.Url("/slow"));
    outliving.running = WebRequest::Get(server.Url("/slow"));
    outliving.running->Send();  // the client is built here
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (outliving.running->DownloadedBytes() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        outliving.running->WaitUntilDone(2ms);
    }
    Require(outliving.running->DownloadedBytes() > 0, "the download got going");

    WebClient::Instance().Shutdown();
    Require(WebClient::IsShutDown(), "shut down once Shutdown returns");
    Require(IsEndedAsAborted(*outliving.running), "the running download ended as aborted");
    auto late = WebRequest::Get(server.Url("/slow"));
    late->Send();
    Require(IsEndedAsAborted(*late), "a request sent after Shutdown ends aborted at once");
    Require(late->WaitUntilDone(0ms), "and nobody waits for it");
    Require(WebClient::Instance().WaitUntilIdle(0ms), "the stopped client is idle");
    WebClient::Instance().Shutdown();  // again: nothing happens
    late.reset();
    Require(server.RequestCount("/slow") == 1, "nothing reached the server after Shutdown");
    std::exit(0);  // static destruction: the client goes first, then the outliving requests
}

// In a child process of its own, since the stop is for good and the client is process-wide.
TEST(WebClientShutdownTest, RequestsOutlivingTheClientEndAbortedWithoutTouchingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPastTheClientsEnd(), ::testing::ExitedWithCode(0), "outliving requests dropped");
}

// The client of an app context stops when the context goes, ending what it was running; the
// next context's client runs again.
TEST(WebClientShutdownTest, AnAppContextStopsItsClientAndTheNextOneRunsAgain) {
    TestHttpServer server;
    server.AddSlowBody("/slow", 16 << 20, 16 << 10, 20ms);
    server.AddBody("/small", "hello");
    std::shared_ptr<WebRequest> running;
    {
        engine::core::AppContext context;
        running = WebRequest::Get(server.Url("/slow"));
        running->Send();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (running->DownloadedBytes() == 0 && std::chrono::steady_clock::now() < deadline) {
            running->WaitUntilDone(2ms);
        }
        ASSERT_GT(running->DownloadedBytes(), 0u);
        EXPECT_FALSE(WebClient::IsShutDown());
    }
    EXPECT_TRUE(IsEndedAsAborted(*running));

    engine::core::AppContext context;
    auto request = WebRequest::Get(server.Url("/small"));
    request->Send();
    ASSERT_TRUE(request->WaitUntilDone(20s));
    EXPECT_FALSE(WebClient::IsShutDown());
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->ResponseCode(), 200);
}

}  // namespace
}  // namespace platform::web
