#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

// An in-process HTTP(S) server on 127.0.0.1 with a free port and scripted answers, for tests
// of everything that downloads. Routes are exact paths; an unknown path answers 404. Bodies of
// the generated routes follow PatternBytes, so a test can check any downloaded file without
// keeping the whole body around.
//
//   TestHttpServer server;
//   server.AddBody("/index.json", R"([])");
//   server.AddStatus("/missing", 404);
//   server.AddSlowBody("/big.zip", 8 << 20, 64 << 10, 5ms);
//   auto url = server.Url("/big.zip");
class TestHttpServer {
public:
    struct TlsFiles {
        std::string certificatePath;
        std::string privateKeyPath;
    };

    TestHttpServer();
    // HTTPS with the given certificate and key (PEM files).
    explicit TestHttpServer(const TlsFiles& tls);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" (or https) followed by the path.
    std::string Url(std::string_view path) const;

    // A fixed answer: status and body.
    void AddStatus(std::string path, int status, std::string body = {});
    void AddBody(std::string path, std::string body,
                 std::string contentType = "application/octet-stream");
    // The bodies in turn, one per request; the last one again once they run out.
    void AddBodies(std::string path, std::vector<std::string> bodies);
    // PatternBytes(0, size), sent as fast as the socket takes it, with a Content-Length.
    void AddGeneratedBody(std::string path, size_t size);
    // PatternBytes(0, size) in blocks of chunkBytes with a pause after each; chunked transfer
    // encoding (no size known to the client) when isSizeKnown is false.
    void AddSlowBody(std::string path, size_t size, size_t chunkBytes,
                     std::chrono::milliseconds pause, bool isSizeKnown = true);
    // Declares a Content-Length of declaredSize, sends sentSize bytes and closes the connection.
    void AddCutBody(std::string path, size_t declaredSize, size_t sentSize);
    // Redirects to a path of this server (or to a full URL).
    void AddRedirect(std::string path, std::string target, int status = 302);
    // Sends bytesBeforeStall bytes of a larger body, then nothing until the client gives up
    // or the server stops.
    void AddStall(std::string path, size_t declaredSize, size_t bytesBeforeStall);
    // Holds the answer (a short body) until Release(path) or the server stops.
    void AddHeldBody(std::string path, std::string body);
    // PatternBytes(0, size) with a Content-Length: the first bytesBeforeHold bytes at once, the
    // rest after Release(path), so a client sees its progress between the two for certain.
    void AddBodyHeldMidway(std::string path, size_t size, size_t bytesBeforeHold);
    // A body with an ETag (and a Last-Modified): a request whose If-None-Match names the ETag
    // (or, without one, whose If-Modified-Since equals the Last-Modified) gets a 304 without a
    // body. A later call for the same path replaces the body, as an upload does. With
    // isGzipped, a client that accepts gzip gets the body gzip-compressed
    // (Content-Encoding: gzip), as a server with precompressed copies sends it.
    void AddValidatedBody(std::string path, std::string body, std::string etag,
                          std::string lastModified = "Mon, 04 Jan 2027 10:00:00 GMT",
                          bool isGzipped = false);
    // A body with a strong ETag (and a Last-Modified) that serves byte ranges as a server with
    // them does: a request with "Range: bytes=N-" whose If-Range names the current ETag gets a
    // 206 with the rest and its Content-Range; any other request gets the whole body with a 200.
    // With isRangeIgnored every request gets the whole body, as from a server without ranges.
    // A later call for the same path replaces the body (an upload of a new version).
    void AddRangedBody(std::string path, std::string body, std::string etag,
                       bool isRangeIgnored = false);
    // The next answer of a ranged body stops after `bytes` of its body: the connection closes
    // (isHeld false), or the rest waits for Release(path) (isHeld true).
    void StopNextAnswerAfter(const std::string& path, size_t bytes, bool isHeld = false);
    // A route of the test's own. Routes see the Range header, but only those that read it answer
    // with a part (the server's library would cut every body to it, which a plain server does
    // not).
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void AddRoute(std::string path, Handler handler);
    // How many answers to the path were 304s, and how many body bytes were sent for it.
    size_t NotModifiedCount(const std::string& path) const;
    size_t BodyBytesSent(const std::string& path) const;
    // A header of the latest request for the path (empty when it was not sent).
    std::string LastRequestHeader(const std::string& path, const std::string& name) const;
    void Release(const std::string& path);
    // Waits until a request for the path has arrived (a held route: until it is being held).
    bool WaitForRequest(const std::string& path, std::chrono::milliseconds timeout);

    size_t RequestCount(const std::string& path) const;
    // The User-Agent header of the latest request for the path.
    std::string LastUserAgent(const std::string& path) const;

    // The byte at offset i of every generated body.
    static char PatternByte(size_t offset);
    static std::string PatternBytes(size_t offset, size_t count);
    static void FillPattern(size_t offset, char* out, size_t count);
    // Whether the file at path holds exactly PatternBytes(0, size).
    static bool FileHoldsPattern(const std::string& path, size_t size);

    // A self-signed certificate for 127.0.0.1 and its key, written into the folder (openssl).
    static TlsFiles MakeSelfSignedCertificate(const std::string& folder);

private:
    struct Stop {
        size_t bytes = 0;
        bool isHeld = false;
    };

    void Start();
    void Dispatch(const httplib::Request& request, httplib::Response& response);
    void Record(const std::string& path, const std::string& userAgent);
    // Sleeps up to `pause`, waking early when the server stops; false once it stops.
    bool Pause(std::chrono::milliseconds pause);
    bool WaitForRelease(const std::string& path);

    std::unique_ptr<httplib::Server> _server;
    bool _isTls = false;
    int _port = 0;
    std::thread _thread;

    mutable std::mutex _mutex;
    std::condition_variable _signal;
    bool _isStopping = false;
    std::map<std::string, size_t> _requestCounts;
    std::map<std::string, std::string> _userAgents;
    std::map<std::string, httplib::Headers> _lastHeaders;
    std::map<std::string, size_t> _notModifiedCounts;
    std::map<std::string, size_t> _bodyBytes;
    std::map<std::string, bool> _released;
    std::map<std::string, Handler> _routes;
    std::map<std::string, Stop> _nextStops;
};

}  // namespace testing_support
