#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "key_resolver.h"

namespace tools::bucket_server {

struct BucketServerOptions {
    std::filesystem::path root;
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    int threadCount = 8;
    // Fault injection for end-to-end tests. A slow body pauses before every chunk; a cut body
    // sends its first cutAfterBytes bytes and then closes the connection. Each applies to the
    // keys that contain its pattern (an empty pattern: every key).
    int delayMs = 0;
    std::string delayPattern;
    std::int64_t cutAfterBytes = -1;  // -1: never
    std::string cutPattern;
    bool isVerbose = false;
};

// A static file server for a content bucket: GET and HEAD of root/key, with Content-Type and
// Content-Length, 404 for missing keys, 400 for malformed ones and 403 for links out of the
// root. Bind, then Run on one thread; Stop from any other.
class BucketServer {
public:
    static constexpr std::size_t kChunkBytes = 16 * 1024;

    explicit BucketServer(BucketServerOptions options);
    ~BucketServer();

    // Binds the listening socket and gives the port; throws runtime_error when it cannot.
    int Bind();
    // Serves until Stop; false when the server could not listen.
    bool Run();
    // Safe to call before, during or after Run, more than once.
    void Stop();

    int Port() const { return _port; }

private:
    void Handle(const httplib::Request& request, httplib::Response& response) const;

    BucketServerOptions _options;
    KeyResolver _resolver;
    std::unique_ptr<httplib::Server> _server;
    int _port = -1;
    std::mutex _stateMutex;
    bool _isStopRequested = false;
    bool _isRunCalled = false;
    std::atomic<bool> _hasRunEnded = false;
};

}  // namespace tools::bucket_server
