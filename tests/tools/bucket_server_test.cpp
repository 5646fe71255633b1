/*
 * Runs the bucket server as a child process and checks over HTTP what it serves, refuses, delays
 * and cuts. The fixture builds a small bucket in a temporary folder, with a secret file beside it
 * that must not come out. A test starts a server on that root, which waits for the line naming the
 * port, and then sends requests through a client bound to that port. The expected bytes come from
 * the files on disk or from a repeatable generator. Start-up failures are checked through the exit
 * code and the error text instead, 1 when the port is taken and 2 for bad arguments.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tool_process.h"

namespace tools_tests {
namespace {

namespace fs = std::filesystem;

// Stands in a file outside the root, so finding this text in a response body proves that a request
// got out.
constexpr const char* kSecret = "the key to everything";

std::string ServerPath() {
    return ToolPath("bucket_server", "bucket-server").string();
}

// 100 KB that no two offsets share: a wrong range or a lost chunk shows.
std::string Pattern(std::size_t size) {
    // The seed is fixed, so calling this again with the same size gives the same bytes, and a
    // shorter result is the beginning of a longer one. A test can therefore rebuild an expected
    // body without reading the file.
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, which is what keeps the sequence defined. The
        // first step gives 21562465348, which wraps to 87628868, and its top byte is 5.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly: the
        // lowest byte would come round again after 256 steps, and a body shifted by 256 bytes
        // would look right.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A running bucket-server on a free port; SIGTERM and a reaped exit on destruction.
class RunningServer {
public:
    // Port 0 lets the system pick a free port, so the real number has to be read back from the
    // server's first line. Reading that line also makes the constructor wait until the server has
    // announced itself, so requests can follow at once.
    RunningServer(const fs::path& root, std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {ServerPath(), "--root", root.string(), "--port", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        _child = std::make_unique<ChildProcess>(argv);
        _line = _child->ReadLine();
        const std::string prefix = "listening on http://127.0.0.1:";
        // With any other line the port stays 0 and nothing is thrown. Tests that assert a port
        // above 0 print the line as the reason.
        if (_line.starts_with(prefix)) {
            _port = std::stoi(_line.substr(prefix.size()));
        }
    }

    ~RunningServer() {
        if (_child) {
            _child->Signal(SIGTERM);
        }
    }

    int Port() const { return _port; }
    const std::string& Line() const { return _line; }
    ChildProcess& Child() { return *_child; }

    // Each call makes a separate client, so options a test sets on one, such as switching off
    // decompression, do not carry over to another.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", _port);
        client.set_url_encode(false);  // send our targets exactly as written
        client.set_keep_alive(false);
        return client;
    }

private:
    std::unique_ptr<ChildProcess> _child;
    std::string _line;
    // 0 means the server did not announce a port.
    int _port = 0;
};

class BucketServerTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so a test may rewrite files in its bucket without
    // disturbing the others.
    void SetUp() override {
        _root = _dir.Path() / "bucket";
        WriteAll(_root / "v12/objectsList.json", R"([{"AddonKey": "v12/pack.worldpack"}])");
        WriteAll(_root / "v12/item/addon_name.txt", R"({"Name": []})");
        WriteAll(_root / "v12/item/icon.png", Pattern(3000));
        WriteAll(_root / "v12/item/scr/0.jpg", Pattern(2000));
        WriteAll(_root / "v12/pack.worldpack", Pattern(100'000));
        WriteAll(_dir.Path() / "secret.txt", kSecret);
        // The link lies inside the root but leads out of it. Its key holds no "..", so looking at
        // the path text alone would not catch it.
        fs::create_symlink(_dir.Path() / "secret.txt", _root / "v12/link.txt");
    }

    fs::path Root() const { return _root; }

private:
    TempDir _dir;
    fs::path _root;
};

TEST_F(BucketServerTest, ServesEachFileWithItsBytesTypeAndLength) {
    RunningServer server(Root());
    ASSERT_GT(server.Port(), 0) << server.Line();
    // The name file holds JSON but is expected as plain text, because its name ends in .txt.
    struct Case {
        const char* key;
        const char* type;
    };
    const Case cases[] = {
        {"v12/objectsList.json", "application/json"},
        {"v12/item/addon_name.txt", "text/plain; charset=utf-8"},
        {"v12/item/icon.png", "image/png"},
        {"v12/item/scr/0.jpg", "image/jpeg"},
        {"v12/pack.worldpack", "application/x-addon-catalogue-world"},
    };
    httplib::Client client = server.Client();
    for (const Case& c : cases) {
        const std::string expected = ReadAll(Root() / c.key);
        const httplib::Result get = client.Get((std::string("/") + c.key).c_str());
        ASSERT_TRUE(get) << c.key << ": " << httplib::to_string(get.error());
        EXPECT_EQ(get->status, 200) << c.key;
        EXPECT_EQ(get->get_header_value("Content-Type"), c.type) << c.key;
        EXPECT_EQ(get->get_header_value("Content-Length"), std::to_string(expected.size()));
        // Compared inside EXPECT_TRUE so that a mismatch does not print up to 100,000 binary
        // bytes, as EXPECT_EQ would.
        EXPECT_TRUE(get->body == expected) << c.key;

        const httplib::Result head = client.Head((std::string("/") + c.key).c_str());
        ASSERT_TRUE(head) << c.key;
        EXPECT_EQ(head->status, 200);
        // HEAD must announce the same length as GET although it sends no body.
        EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(expected.size()));
        EXPECT_TRUE(head->body.empty());
    }
}

TEST_F(BucketServerTest, ServesAByteRange) {
    RunningServer server(Root());
    httplib::Client client = server.Client();
    // Both ends of an HTTP range are inclusive, so 40,000 to 40,099 is 100 bytes, the length taken
    // from the file below.
    const httplib::Result part =
        client.Get("/v12/pack.worldpack", {httplib::make_range_header({{40'000, 40'099}})});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_TRUE(part->body == ReadAll(Root() / "v12/pack.worldpack").substr(40'000, 100));
}

// As a static web server with precompressed copies does it: ETag and Last-Modified on every
// answer, a 304 without a body for a request that names them, and the ".gz" copy beside a file
// for a client that takes gzip (under the file's own tag).
TEST_F(BucketServerTest, SendsValidatorsAnswersThemWith304AndGzipCopiesToWhoTakesThem) {
    const std::string index = R"([{"AddonKey": "v12/pack.worldpack"}])";
    // Not real gzip data: the readable text shows at once which of the two files was served.
    WriteAll(Root() / "v12/objectsList.json.gz", "the gzip copy");
    RunningServer server(Root());
    httplib::Client client = server.Client();
    // Without this the client might try to unpack the copy, which is not valid gzip, and the body
    // could not be compared as sent.
    client.set_decompress(false);
    const httplib::Result first = client.Get("/v12/objectsList.json");
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    ASSERT_FALSE(tag.empty());
    ASSERT_TRUE(modified.ends_with(" GMT")) << modified;
    EXPECT_EQ(first->body, index);
    EXPECT_FALSE(first->has_header("Content-Encoding"));

    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
        std::string body;
        std::string encoding;
    };
    // The tag and date come from the first answer, so the table can only be built after it. When
    // both validators are sent, If-None-Match wins: a foreign tag gives 200 even though the date
    // alone would give 304.
    const std::vector<Case> cases = {
        {"its tag", {{"If-None-Match", tag}}, 304, "", ""},
        {"its tag in a list", {{"If-None-Match", "\"other\", " + tag}}, 304, "", ""},
        {"another tag", {{"If-None-Match", "\"other\""}}, 200, index, ""},
        {"its date", {{"If-Modified-Since", modified}}, 304, "", ""},
        {"the tag decides over the date",
         {{"If-None-Match", "\"other\""}, {"If-Modified-Since", modified}},
         200,
         index,
         ""},
        {"takes gzip", {{"Accept-Encoding", "gzip, br"}}, 200, "the gzip copy", "gzip"},
        {"takes gzip, its tag", {{"Accept-Encoding", "gzip"}, {"If-None-Match", tag}}, 304, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const httplib::Result result = client.Get("/v12/objectsList.json", c.headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body, c.body);
        EXPECT_EQ(result->get_header_value("Content-Encoding"), c.encoding);
        // The tag is expected on the 304 answers and on the gzip copy too, so a client can
        // validate either form with the one tag.
        EXPECT_EQ(result->get_header_value("ETag"), tag);
    }

    // No copy beside it: the file itself, whatever the client takes.
    const httplib::Result icon = client.Get("/v12/item/icon.png", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->body, Pattern(3000));
    EXPECT_FALSE(icon->has_header("Content-Encoding"));

    // A changed file has a new tag: the old one gets the new body.
    WriteAll(Root() / "v12/objectsList.json", "[]");
    // The server has been running since before the rewrite, so this also shows that it does not go
    // on answering from the old contents.
    const httplib::Result changed = client.Get("/v12/objectsList.json", {{"If-None-Match", tag}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "[]");
    EXPECT_NE(changed->get_header_value("ETag"), tag);
}

// A folder is answered like a missing key, with or without the closing slash, so the server gives
// no listing.
TEST_F(BucketServerTest, MissingKeysAndFoldersAreNotFound) {
    RunningServer server(Root());
    httplib::Client client = server.Client();
    for (const char* target : {"/v12/nothing.json", "/v12/item", "/v12/item/", "/", "/v13/x"}) {
        const httplib::Result result = client.Get(target);
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 404) << target;
    }
}

TEST_F(BucketServerTest, RefusesEveryWayOutOfTheRoot) {
    RunningServer server(Root());
    httplib::Client client = server.Client();
    struct Case {
        const char* target;
        int status;
    };
    // Status 400 is for targets whose path is itself unacceptable, 403 for a well-formed key that
    // a link leads outside. For example, "/v12/%2E%2E/%2e%2e/secret.txt" decodes to
    // "/v12/../../secret.txt", which climbs from v12 past the root to the folder holding the
    // secret. A doubled slash is refused even where the file meant lies inside the root.
    const Case cases[] = {
        {"/../secret.txt", 400},
        {"/v12/../../secret.txt", 400},
        {"/%2e%2e/secret.txt", 400},
        {"/v12/%2E%2E/%2e%2e/secret.txt", 400},
        {"/v12/..%2f..%2fsecret.txt", 400},
        {"/v12/..\\..\\secret.txt", 400},
        {"/v12/./../../secret.txt", 400},
        {"//etc/passwd", 400},
        {"/v12//objectsList.json", 400},
        {"/v12/link.txt", 403},
    };
    for (const Case& c : cases) {
        const httplib::Result result = client.Get(c.target);
        ASSERT_TRUE(result) << c.target << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.status) << c.target;
        // The status alone is not enough: a refusal must not carry the secret in its body either.
        EXPECT_EQ(result->body.find(kSecret), std::string::npos) << c.target;
    }
}

TEST_F(BucketServerTest, CutsTheBodiesOfMatchingKeysMidway) {
    RunningServer server(Root(), {"--cut-after-bytes", "20000", "--cut-pattern", ".worldpack"});
    httplib::Client client = server.Client();
    std::string received;
    // The bytes are collected through a receiver because a failed request yields no response to
    // read a body from.
    const httplib::Result cut = client.Get("/v12/pack.worldpack", [&](const char* data, size_t n) {
        received.append(data, n);
        return true;
    });
    EXPECT_FALSE(cut) << "a cut transfer must not look complete";
    EXPECT_EQ(received.size(), 20'000u);
    EXPECT_TRUE(received == ReadAll(Root() / "v12/pack.worldpack").substr(0, 20'000));

    // This key does not contain the pattern, so it must arrive whole from the same server.
    const httplib::Result whole = client.Get("/v12/objectsList.json");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, ReadAll(Root() / "v12/objectsList.json"));
}

TEST_F(BucketServerTest, SlowBodiesArriveWhole) {
    constexpr int kDelayMs = 40;
    RunningServer server(Root(),
                         {"--delay-ms", std::to_string(kDelayMs), "--delay-pattern", ".worldpack"});
    httplib::Client client = server.Client();
    const auto started = std::chrono::steady_clock::now();
    const httplib::Result slow = client.Get("/v12/pack.worldpack");
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->body == ReadAll(Root() / "v12/pack.worldpack"));
    // 100,000 bytes are seven chunks of 16 KiB, each after a pause.
    EXPECT_GE(elapsed, std::chrono::milliseconds(7 * kDelayMs));
}

TEST_F(BucketServerTest, WritesItsPortAndStopsCleanlyOnEachSignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        // Placed beside the bucket, not in it, so it is not among the files served.
        const fs::path portFile = Root().parent_path() / "port";
        // Started inside the loop because each signal ends its server.
        RunningServer server(Root(), {"--port-file", portFile.string()});
        ASSERT_GT(server.Port(), 0) << server.Line();
        EXPECT_EQ(std::stoi(ReadAll(portFile)), server.Port());
        ASSERT_TRUE(server.Client().Get("/v12/objectsList.json"));

        const auto started = std::chrono::steady_clock::now();
        server.Child().Signal(signal);
        // An exit code of 0 means that the server handled the signal and returned by itself. The
        // port file must be gone afterwards, so that nobody reads the port of a server that has
        // ended.
        EXPECT_EQ(server.Child().Wait(), 0) << "signal " << signal;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        EXPECT_FALSE(fs::exists(portFile));
    }
}

TEST_F(BucketServerTest, PortInUseFailsWithAReason) {
    RunningServer first(Root());
    ASSERT_GT(first.Port(), 0);
    // The first server must stay alive through this test, since it is what holds the port.
    ChildProcess child(
        {ServerPath(), "--root", Root().string(), "--port", std::to_string(first.Port())});
    const std::string line = child.ReadLine();
    EXPECT_EQ(line, "") << "a second server shares the port";
    // A second server that did start would run on, so it is told to stop before its result is
    // collected.
    if (!line.empty()) {
        child.Signal(SIGTERM);
    }
    const ToolResult second = child.Finish();
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("cannot listen"), std::string::npos) << second.err;
}

// Needs no fixture, because the server is expected to refuse these arguments before it serves
// anything.
TEST(BucketServerCommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each row has one fault, and the reason is a fragment of the message, so that a refusal for
    // some other cause does not pass. The two pattern options are refused when the option giving
    // their amount is absent.
    const std::vector<Case> cases = {
        {{}, "--root DIR is required"},
        {{"--root", "/nonexistent/bucket"}, "not a folder"},
        {{"--root", "/tmp", "--port", "70000"}, "from 0 to 65535"},
        {{"--root", "/tmp", "--port", "80a"}, "whole number"},
        {{"--root", "/tmp", "--cut-pattern", ".jpg"}, "needs --cut-after-bytes"},
        {{"--root", "/tmp", "--delay-pattern", ".jpg"}, "needs --delay-ms"},
        {{"--root", "/tmp", "--listen"}, "unknown option '--listen'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ServerPath()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ToolResult result = RunTool(argv);
        EXPECT_EQ(result.exitCode, 2) << c.reason;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
    const ToolResult help = RunTool({ServerPath(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--cut-after-bytes"), std::string::npos);
}

}  // namespace
}  // namespace tools_tests
