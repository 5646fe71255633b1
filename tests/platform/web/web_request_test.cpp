#include "platform/web/web_request.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/platform_test_folder.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/scoped_file_fault.h"
#include "platform/web/web_client.h"
#include "support/test_http_server.h"

namespace platform::web {
namespace {

using platform::web::TransferOutcome;

using namespace std::chrono_literals;
using platform_testing::PlatformTestFolder;
using testing_support::TestHttpServer;

// Upper bound for a wait, not an expected duration: it turns a hang into a failed check, while the
// polling loops leave as soon as their condition holds.
constexpr auto Patience = 20s;

// Resident memory now and the peak since the last reset, in bytes (/proc/self/status).
size_t StatusBytes(std::string_view field) {
    // The field must include its colon, as in "VmRSS:". The result is 0 when no line starts with
    // it.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            // The kernel reports these values in kB. For "VmRSS: 2048 kB" the number parsing skips
            // the blanks, stops at the unit and gives 2048 * 1024 = 2097152 bytes.
            return std::stoull(line.substr(field.size() + 1)) * 1024;
        }
    }
    return 0;
}

// A port on which nothing listens: bound, read back, closed.
int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays zero from the initialiser, which asks the kernel to pick a free one at bind.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Both input and output of getsockname: it must hold the buffer size before the call.
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The kernel stores the port in network byte order, so it is converted before it goes into a
    // URL.
    return ntohs(address.sin_port);
}

// Gives each test a server and a folder of its own. Both members are destroyed after TearDown, so
// the idle wait there has to finish first: a transfer still running would otherwise write into a
// folder that is going away.
class WebRequestTest : public ::testing::Test {
protected:
    void TearDown() override {
        WebClient::Instance().Configure(WebClientSettings{});
        ASSERT_TRUE(WebClient::Instance().WaitUntilIdle(Patience))
            << "a transfer outlived its test";
    }

    // Sends at once and hands over the request. The caller must keep the pointer for as long as it
    // wants the transfer, because dropping an unfinished request aborts it. The handler is set
    // before Send so that the body has a destination from the first byte.
    std::shared_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& path,
                                         FileOnAbort onAbort = FileOnAbort::Remove) {
        auto request = WebRequest::Get(url);
        request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path, onAbort));
        request->Send();
        return request;
    }

    // A frame loop in real time: one read of the request's state per frame of ~5 ms.
    std::vector<float> PollUntilDone(WebRequest& request) {
        // Holds one progress sample per pass, taken before the wait. A request that is already
        // done on entry gives an empty vector, so callers that examine the samples must allow for
        // that.
        std::vector<float> progress;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            progress.push_back(request.DownloadProgress());
            request.WaitUntilDone(5ms);
        }
        EXPECT_TRUE(request.IsDone()) << "no end within " << Patience.count() << " s";
        return progress;
    }

    // Returns once the first body bytes have arrived, so that a following abort or drop hits a
    // transfer in progress. ASSERT_GT leaves only this helper: on a timeout the failure is
    // recorded and the calling test carries on.
    void WaitForBytes(WebRequest& request) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (request.DownloadedBytes() == 0 && std::chrono::steady_clock::now() < deadline) {
            request.WaitUntilDone(2ms);
        }
        ASSERT_GT(request.DownloadedBytes(), 0u);
    }

    TestHttpServer _server;
    PlatformTestFolder _folder;
};

TEST_F(WebRequestTest, LargeSlowBodyStreamsToDiskWithRisingProgressAndFlatMemory) {
    constexpr size_t size = 64 << 20;
    // 64 MiB in pieces of 256 KiB makes 256 pieces. With a pause of 1 ms for each, the transfer
    // lasts long enough for many 5 ms polls.
    _server.AddSlowBody("/big.zip", size, 256 << 10, 1ms);
    const auto target = _folder / "big.zip";
    // Writing 5 resets the peak, so the peak below belongs to this download alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    // Read after the peak reset and before the request exists, so that the growth measured below
    // starts from here.
    const size_t residentBefore = StatusBytes("VmRSS:");

    auto request = Download(_server.Url("/big.zip"), target);
    const std::vector<float> progress = PollUntilDone(*request);

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_TRUE(TestHttpServer::FileHoldsPattern(target, size));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A set drops repeated samples, so the count below is of distinct values strictly between 0
    // and 1.
    std::set<float> between;
    for (float value : progress) {
        if (value > 0.0f && value < 1.0f) {
            between.insert(value);
        }
    }
    EXPECT_GE(between.size(), 3u) << "progress never showed the transfer moving";
    // The sizes are unsigned, so the baseline is capped at the peak. With a baseline of 100 and a
    // peak of 90 the growth is 90 - 90 = 0 instead of a huge wrapped number.
    const size_t peakGrowth =
        StatusBytes("VmHWM:") - std::min(residentBefore, StatusBytes("VmHWM:"));
    // 16 MiB is a quarter of the body: room enough for transfer buffers, but not for a body
    // collected in memory before it is written.
    EXPECT_LT(peakGrowth, size_t{16} << 20) << "the body went through memory";
}

TEST_F(WebRequestTest, ProgressStaysZeroWhileTheSizeIsUnknown) {
    constexpr size_t size = 2 << 20;
    _server.AddSlowBody("/chunked", size, 64 << 10, 2ms, false);
    auto request = Download(_server.Url("/chunked"), _folder / "chunked");
    const std::vector<float> progress = PollUntilDone(*request);

    // all_of is true for an empty range, so without this check a transfer that ended before the
    // first sample would pass unnoticed.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](float p) { return p == 0.0f; }));
    EXPECT_EQ(request->Error(), "");
    // Completion sets the progress to 1 even though no size was ever known to compute it from.
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_TRUE(TestHttpServer::FileHoldsPattern(_folder / "chunked", size));
}

// Only a 200 is the object: any other final answer must keep its body out of the cache.
TEST_F(WebRequestTest, HttpAnswersOtherThan200ReadAsTheirStatusLine) {
    const struct {
        int status;
        const char* error;
    } cases[] = {
        {204, "HTTP/1.1 204 No Content"},
        {206, "HTTP/1.1 206 Partial Content"},
        // The test server's own reason phrase.
        {300, "HTTP/1.1 300 Multiple Choice"},
        {403, "HTTP/1.1 403 Forbidden"},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {502, "HTTP/1.1 502 Bad Gateway"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.status);
        const std::string path = "/status/" + std::to_string(expected.status);
        _server.AddStatus(path, expected.status, "refused");
        auto request = Download(_server.Url(path), _folder / "answer");
        ASSERT_TRUE(request->WaitUntilDone(Patience));
        EXPECT_EQ(request->ResponseCode(), expected.status);
        EXPECT_EQ(request->Error(), expected.error);
        EXPECT_EQ(request->Outcome(), TransferOutcome::HttpStatus);
    }
}

TEST_F(WebRequestTest, TransportFailuresHaveAnErrorText) {
    _server.AddCutBody("/cut", 1 << 20, 100 << 10);
    const struct {
        std::string url;
        int64_t code;
        const char* fragment;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(FreePort()) + "/x", 0, "Curl error 7:"},
        // The headers arrived, so the code is the server's; the body did not.
        {_server.Url("/cut"), 200, "Curl error 18:"},
        {"ftp://127.0.0.1/file", 0, "Curl error 1:"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.url);
        auto request = Download(expected.url, _folder / "answer");
        ASSERT_TRUE(request->WaitUntilDone(Patience));
        EXPECT_EQ(request->ResponseCode(), expected.code);
        EXPECT_NE(request->Error().find(expected.fragment), std::string::npos) << request->Error();
        EXPECT_EQ(request->Outcome(), TransferOutcome::Cut);
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
    _server.AddBody("/new/file.json", "[1, 2]");
    _server.AddRedirect("/old/file.json", "/moved/file.json", 301);
    _server.AddRedirect("/moved/file.json", "/new/file.json", 302);
    _server.AddRedirect("/loop", "/loop");

    // Takes two hops, a 301 and then a 302, and must end with the code and body of the last
    // address.
    auto moved = Download(_server.Url("/old/file.json"), _folder / "file.json");
    ASSERT_TRUE(moved->WaitUntilDone(Patience));
    EXPECT_EQ(moved->ResponseCode(), 200);
    EXPECT_EQ(moved->Error(), "");
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "file.json"), "[1, 2]");

    WebClientSettings settings;
    // Three redirects allowed means four requests: the first one plus three followed. The fourth
    // answer redirects again, and curl stops there with error 47, hence the count of 4 below.
    settings.maxRedirects = 3;
    WebClient::Instance().Configure(settings);
    auto loop = Download(_server.Url("/loop"), _folder / "loop");
    ASSERT_TRUE(loop->WaitUntilDone(Patience));
    EXPECT_NE(loop->Error().find("Curl error 47:"), std::string::npos) << loop->Error();
    EXPECT_EQ(_server.RequestCount("/loop"), 4u);

    // A server may send us elsewhere on the web, never into the local disk.
    const auto local = _folder / "private.txt";
    PlatformTestFolder::Write(local, "local secret");
    _server.AddRedirect("/to-disk", storage::AppFolders::FileUrl(local));
    // The single redirect is within the limit of 3, so the error comes from the file protocol
    // being refused as a redirect target, not from the number of hops.
    auto toDisk = Download(_server.Url("/to-disk"), _folder / "to-disk");
    ASSERT_TRUE(toDisk->WaitUntilDone(Patience));
    EXPECT_NE(toDisk->Error().find("Curl error 1:"), std::string::npos) << toDisk->Error();
    EXPECT_NE(PlatformTestFolder::Read(_folder / "to-disk"), "local secret");
}

TEST_F(WebRequestTest, StalledTransferTripsTheLowSpeedAbort) {
    // curl averages the speed over its last five seconds: a limit above a fifth of the bytes
    // sent before the silence trips after one second instead of after the window has passed.
    WebClientSettings settings;
    // With 1024 bytes sent before the silence, the five-second average is about 205 bytes per
    // second, well under this limit.
    settings.lowSpeedLimitBytes = 1024;
    settings.lowSpeedTimeSeconds = 1;
    WebClient::Instance().Configure(settings);
    _server.AddStall("/stall", 1 << 20, 1024);

    auto request = Download(_server.Url("/stall"), _folder / "stall");
    ASSERT_TRUE(request->WaitUntilDone(Patience));
    EXPECT_NE(request->Error().find("Curl error 28:"), std::string::npos) << request->Error();
    // The bytes that came before the stall still count after the transfer has failed.
    EXPECT_EQ(request->DownloadedBytes(), 1024u);
}

TEST_F(WebRequestTest, AbortInTheMiddleEndsWithCodeZeroAndHonoursTheFilePolicy) {
    _server.AddSlowBody("/slow", 16 << 20, 16 << 10, 20ms);
    for (FileOnAbort onAbort : {FileOnAbort::Remove, FileOnAbort::Keep}) {
        const bool isRemove = onAbort == FileOnAbort::Remove;
        SCOPED_TRACE(isRemove ? "remove" : "keep");
        const auto target = _folder / (isRemove ? "removed" : "kept");
        auto request = Download(_server.Url("/slow"), target, onAbort);
        WaitForBytes(*request);
        EXPECT_EQ(request->ResponseCode(), 200);

        request->Abort();
        ASSERT_TRUE(request->WaitUntilDone(Patience));
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_NE(request->Error().find("Request aborted"), std::string::npos);
        EXPECT_EQ(request->Outcome(), TransferOutcome::Aborted);
        EXPECT_EQ(std::filesystem::exists(target), !isRemove);
    }
}

TEST_F(WebRequestTest, AbortBeforeSendEndsAtOnceWithoutARequest) {
    _server.AddBody("/never", "x");
    auto request = WebRequest::Get(_server.Url("/never"));
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(request->Outcome(), TransferOutcome::Aborted);
    request->Send();
    EXPECT_TRUE(WebClient::Instance().WaitUntilIdle(Patience));
    EXPECT_EQ(_server.RequestCount("/never"), 0u);
}

TEST_F(WebRequestTest, DroppingAnUnfinishedRequestAbortsItAndRemovesItsFile) {
    _server.AddSlowBody("/slow", 16 << 20, 16 << 10, 20ms);
    const auto target = _folder / "dropped";
    auto request = Download(_server.Url("/slow"), target);
    WaitForBytes(*request);
    // Drops the test's only reference while the body is still arriving.
    request.reset();

    // There is no request left to wait on, so the test waits for the client instead; the file must
    // be gone by the time it is idle.
    ASSERT_TRUE(WebClient::Instance().WaitUntilIdle(Patience));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(WebRequestTest, SendAndPollNeverWaitForTheServer) {
    _server.AddHeldBody("/held", "late");
    auto request = Download(_server.Url("/held"), _folder / "held");
    // The server holds its answer until released, so a Send or a poll that waited for the
    // network could not have returned by now.
    ASSERT_TRUE(_server.WaitForRequest("/held", Patience));
    EXPECT_FALSE(request->IsDone());
    // No header has arrived yet, so the code still reads 0.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.0f);

    // Must come after the checks above, which rely on the answer being held back.
    _server.Release("/held");
    ASSERT_TRUE(request->WaitUntilDone(Patience));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "held"), "late");
}

TEST_F(WebRequestTest, ManyRequestsAtOnceShareTheOneNetworkThread) {
    // Keeps every request alive until it is checked. All 24 are sent before the first wait, and
    // each has its own body and file, so a mix-up between transfers would show.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 24; ++i) {
        const std::string path = "/item/" + std::to_string(i);
        _server.AddBody(path, "body " + std::to_string(i));
        requests.push_back(Download(_server.Url(path), _folder / std::to_string(i)));
    }
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(requests[i]->WaitUntilDone(Patience));
        EXPECT_EQ(requests[i]->Error(), "");
        EXPECT_EQ(PlatformTestFolder::Read(_folder / std::to_string(i)),
                  "body " + std::to_string(i));
    }
}

TEST_F(WebRequestTest, FileUrlsReadPackagedFiles) {
    const auto source = _folder / "packaged assets" / "it's \"v12\"" / "objectsList.json";
    PlatformTestFolder::Write(source, "[{\"AddonKey\": \"a\"}]");

    auto found = Download(storage::AppFolders::FileUrl(source), _folder / "copy.json");
    ASSERT_TRUE(found->WaitUntilDone(Patience));
    EXPECT_EQ(found->ResponseCode(), 200);
    EXPECT_EQ(found->Error(), "");
    EXPECT_EQ(found->Outcome(), TransferOutcome::Completed);
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "copy.json"), "[{\"AddonKey\": \"a\"}]");

    auto missing =
        Download(storage::AppFolders::FileUrl(_folder / "nothing.json"), _folder / "none");
    ASSERT_TRUE(missing->WaitUntilDone(Patience));
    EXPECT_NE(missing->ResponseCode(), 200);
    EXPECT_NE(missing->Error(), "");

    // curl alone would read a folder as an empty file, and a key naming one as a success.
    auto folder = Download(storage::AppFolders::FileUrl(source.parent_path()), _folder / "dir");
    ASSERT_TRUE(folder->WaitUntilDone(Patience));
    EXPECT_NE(folder->ResponseCode(), 200);
    EXPECT_NE(folder->Error(), "");
    EXPECT_EQ(folder->Outcome(), TransferOutcome::Refused);
}

TEST_F(WebRequestTest, UserAgentComesFromTheSettings) {
    _server.AddBody("/ua", "ok");
    auto plain = Download(_server.Url("/ua"), _folder / "ua1");
    ASSERT_TRUE(plain->WaitUntilDone(Patience));
    // Only the prefix is checked, since the rest of the default agent is not fixed by this test.
    EXPECT_TRUE(_server.LastUserAgent("/ua").starts_with("addon-catalogue/"));

    WebClientSettings settings;
    settings.userAgent = "addon-catalogue/9.8.7";
    // Takes effect for requests sent from here on, with the client already running.
    WebClient::Instance().Configure(settings);
    auto configured = Download(_server.Url("/ua"), _folder / "ua2");
    ASSERT_TRUE(configured->WaitUntilDone(Patience));
    EXPECT_EQ(_server.LastUserAgent("/ua"), "addon-catalogue/9.8.7");
}

TEST_F(WebRequestTest, FileFailuresOfTheDownloadAreErrorTexts) {
    _server.AddGeneratedBody("/body", 4 << 20);
    {
        // The disk fills after the first blocks: the answer was a 200, the file is not whole.
        storage::FaultRule rule =
            storage::FaultRule::StorageFull(storage::FileOperation::Write, "full");
        rule.skipCount = 2;
        storage::ScopedFileFault fault(rule);
        auto request = Download(_server.Url("/body"), _folder / "full");
        ASSERT_TRUE(request->WaitUntilDone(Patience));
        EXPECT_EQ(request->ResponseCode(), 200);
        EXPECT_NE(request->Error().find("Disk full"), std::string::npos) << request->Error();
        EXPECT_EQ(request->Outcome(), TransferOutcome::DiskFull);
        EXPECT_EQ(fault.HitCount(), 1);
    }
    {
        storage::ScopedFileFault fault(
            storage::FaultRule::AccessDenied(storage::FileOperation::OpenForWrite, "refused"));
        auto request = Download(_server.Url("/body"), _folder / "refused");
        ASSERT_TRUE(request->WaitUntilDone(Patience));
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_NE(request->Error().find("Access to the path is denied"), std::string::npos);
        EXPECT_EQ(request->Outcome(), TransferOutcome::Refused);
    }
    auto missingFolder = Download(_server.Url("/body"), _folder / "no" / "such" / "folder");
    ASSERT_TRUE(missingFolder->WaitUntilDone(Patience));
    EXPECT_NE(missingFolder->Error(), "");
}

std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static constexpr char Digits[] = "0123456789abcdef";
        hex += Digits[digest[i] >> 4];
        hex += Digits[digest[i] & 0x0f];
    }
    return hex;
}

// A resumable body with kept bytes: only an answer that continues them is appended, a whole
// body starts the file over, an error answer leaves it as it was, and a part from elsewhere is
// damage. The hash always covers the whole file.
TEST_F(WebRequestTest, AResumedBodyIsAppendedOnlyWhenTheAnswerContinuesIt) {
    constexpr size_t Size = 256 * 1024;
    constexpr size_t Kept = 100 * 1024;
    const std::string whole = TestHttpServer::PatternBytes(0, Size);
    const std::string rest = whole.substr(Kept);
    auto answer = [](int status, std::string contentRange, std::string body) {
        return [=](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            if (!contentRange.empty()) {
                response.set_header("Content-Range", contentRange);
            }
            response.set_content(body, "application/octet-stream");
        };
    };
    const std::string total = "/" + std::to_string(Size);
    struct Row {
        const char* name;
        TestHttpServer::Handler handler;
        int64_t code;
        TransferOutcome outcome;
        std::string file;
        std::string error;  // a fragment
    };
    const std::vector<Row> rows = {
        {"a 206 that continues", answer(206, "bytes 102400-262143" + total, rest), 206,
         TransferOutcome::Completed, whole, ""},
        {"a 200 with the whole body", answer(200, "", whole), 200, TransferOutcome::Completed,
         whole, ""},
        {"a 206 from another place", answer(206, "bytes 0-262143" + total, whole), 206,
         TransferOutcome::Damaged, whole.substr(0, Kept),
         "does not continue the kept 102400 bytes"},
        {"a 206 of another size", answer(206, "bytes 102400-262144/262145", rest + "!"), 206,
         TransferOutcome::Damaged, whole.substr(0, Kept), "bytes 102400-262144/262145"},
        {"a 416", answer(416, "bytes */" + std::to_string(Size), ""), 416, TransferOutcome::Damaged,
         whole.substr(0, Kept), "nothing after the kept"},
        {"a 503 with an error page", answer(503, "", "busy"), 503, TransferOutcome::HttpStatus,
         whole.substr(0, Kept), "503"},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string route = "/resumed" + std::to_string(index++);
        _server.AddRoute(route, row.handler);
        const std::filesystem::path part = _folder / (route.substr(1) + ".part");
        PlatformTestFolder::Write(part, whole.substr(0, Kept));
        auto handler = std::make_shared<DownloadHandlerFile>(part, FileOnAbort::Keep,
                                                             ExpectedBody{Size, Sha256Hex(whole)});
        handler->SetResumable({Kept, "\"v1\""});
        auto request = WebRequest::Get(_server.Url(route));
        request->SetDownloadHandler(handler);
        request->Send();
        ASSERT_TRUE(request->WaitUntilDone(Patience));
        EXPECT_EQ(_server.LastRequestHeader(route, "Range"), "bytes=102400-");
        EXPECT_EQ(_server.LastRequestHeader(route, "If-Range"), "\"v1\"");
        EXPECT_EQ(_server.LastRequestHeader(route, "Accept-Encoding"), "")
            << "ranges of a coded body are not ranges of the file";
        EXPECT_EQ(request->ResponseCode(), row.code);
        EXPECT_EQ(request->Outcome(), row.outcome) << request->Error();
        EXPECT_NE(request->Error().find(row.error), std::string::npos) << request->Error();
        EXPECT_EQ(PlatformTestFolder::Read(part), row.file);
        if (row.outcome == TransferOutcome::Completed) {
            EXPECT_EQ(request->BodySha256(), Sha256Hex(whole));
            EXPECT_EQ(request->DownloadProgress(), 1.0f);
        }
    }
}

// Before its answer a resumed transfer of known size stands where its kept bytes end; once the
// rest streams, its progress counts them.
TEST_F(WebRequestTest, AResumedTransferShowsProgressFromItsKeptBytes) {
    constexpr size_t Size = 1 << 20;
    _server.AddRangedBody("/item", TestHttpServer::PatternBytes(0, Size), "\"v1\"");
    _server.StopNextAnswerAfter("/item", Size / 2, true);
    const std::filesystem::path part = _folder / "item.part";
    PlatformTestFolder::Write(part, TestHttpServer::PatternBytes(0, Size / 4));
    auto handler =
        std::make_shared<DownloadHandlerFile>(part, FileOnAbort::Keep, ExpectedBody{Size, ""});
    handler->SetResumable({Size / 4, "\"v1\""});
    auto request = WebRequest::Get(_server.Url("/item"));
    request->SetDownloadHandler(handler);
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.0f) << "not sent";
    request->Send();
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.25f);
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (request->DownloadProgress() < 0.74f && std::chrono::steady_clock::now() < deadline) {
        request->WaitUntilDone(2ms);
    }
    // Half the file came with this answer, on top of the kept quarter; the rest is held.
    EXPECT_NEAR(request->DownloadProgress(), 0.75f, 0.001f);
    EXPECT_EQ(request->DownloadedBytes(), Size / 2) << "this transfer's own bytes";
    _server.Release("/item");
    ASSERT_TRUE(request->WaitUntilDone(Patience));
    EXPECT_EQ(request->Outcome(), TransferOutcome::Completed);
    EXPECT_TRUE(TestHttpServer::FileHoldsPattern(part.string(), Size));
}

TEST_F(WebRequestTest, SpacesInAKeyAreSentEncoded) {
    _server.AddBody("/v12/my addon/name.json", "{}");
    auto request = Download(_server.Url("/v12/my addon/name.json"), _folder / "name.json");
    ASSERT_TRUE(request->WaitUntilDone(Patience));
    EXPECT_EQ(request->Error(), "");
    // The request keeps the address as it was given; encoding applies only to what goes over the
    // wire, and the server counts the request under the decoded path.
    EXPECT_EQ(request->Url(), _server.Url("/v12/my addon/name.json"));
    EXPECT_EQ(_server.RequestCount("/v12/my addon/name.json"), 1u);
}

TEST_F(WebRequestTest, InvalidAddressesAreRefusedAtCreation) {
    for (const char* url : {"", "not a url", "http://"}) {
        SCOPED_TRACE(url);
        // The refusal is an exception from Get, so for such an address there is never a request to
        // send or poll.
        EXPECT_THROW(WebRequest::Get(url), std::invalid_argument);
    }
}

// Has no server member, because the server needs a certificate that is first written into the
// folder. TearDown matters here as well: a CA bundle path left in the client would point into a
// deleted folder.
class WebRequestTlsTest : public ::testing::Test {
protected:
    void TearDown() override { WebClient::Instance().Configure(WebClientSettings{}); }

    PlatformTestFolder _folder;
};

TEST_F(WebRequestTlsTest, CertificatesAreVerified) {
    const auto tls = TestHttpServer::MakeSelfSignedCertificate(_folder.Path());
    TestHttpServer server(tls);
    server.AddBody("/secure", "secret");

    // No download handler is set, as the handshake has to fail before any body could arrive.
    auto untrusted = WebRequest::Get(server.Url("/secure"));
    untrusted->Send();
    ASSERT_TRUE(untrusted->WaitUntilDone(Patience));
    EXPECT_EQ(untrusted->ResponseCode(), 0);
    // Curl's error 60 means that the server's certificate could not be verified.
    EXPECT_NE(untrusted->Error().find("Curl error 60:"), std::string::npos) << untrusted->Error();

    WebClientSettings settings;
    // A self-signed certificate is its own issuer, so naming it as the CA bundle is enough for it
    // to verify.
    settings.caBundlePath = tls.certificatePath;
    WebClient::Instance().Configure(settings);
    auto trusted = WebRequest::Get(server.Url("/secure"));
    trusted->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(_folder / "secure"));
    trusted->Send();
    ASSERT_TRUE(trusted->WaitUntilDone(Patience));
    EXPECT_EQ(trusted->Error(), "");
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "secure"), "secret");
}

}  // namespace
}  // namespace platform::web
