/*
 * Binds a socket, then answers GET and HEAD requests on httplib's worker threads until told to
 * stop. Handle has the KeyResolver turn the request's path into a file or a refusal, and streams a
 * found file in chunks with the configured delay or cut. Bind must come before Run, which only
 * accepts on the socket already bound. Run and Stop meet through two flags under _stateMutex and
 * the atomic _hasRunEnded, so a stop is kept whichever of them comes first.
 */
#include "bucket_server.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "mime_types.h"

namespace tools::bucket_server {

namespace {

bool Matches(const std::string& pattern, const std::string& key) {
    return pattern.empty() || key.find(pattern) != std::string::npos;
}

void SetError(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text + "\n", "text/plain; charset=utf-8");
}

}  // namespace

BucketServer::BucketServer(BucketServerOptions options)
    : _options(std::move(options)),
      _resolver(_options.root),
      _server(std::make_unique<httplib::Server>()) {
    const int threads = std::max(1, _options.threadCount);
    // httplib calls this when it starts listening and takes ownership of the pool, hence the bare
    // new; threads is captured by value.
    _server->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    // Only SO_REUSEADDR: the library's default adds SO_REUSEPORT, with which a second server
    // on a taken port would share it silently instead of failing.
    _server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A short keep-alive wait lets Stop return quickly while clients still reuse connections.
    _server->set_keep_alive_timeout(1);
    // httplib sends HEAD through the GET routes too, so this one handler covers both.
    _server->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    });
    if (_options.isVerbose) {
        _server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(),
                         response.status);
        });
    }
}

BucketServer::~BucketServer() {
    Stop();
}

int BucketServer::Bind() {
    if (_options.port == 0) {
        _port = _server->bind_to_any_port(_options.host);
    } else if (_server->bind_to_port(_options.host, _options.port)) {
        _port = _options.port;
    }
    // A failed bind leaves _port at -1 or sets it to -1, so one test covers the fixed and the
    // any-port case.
    if (_port <= 0) {
        throw std::runtime_error("cannot listen on " + _options.host + " port " +
                                 std::to_string(_options.port));
    }
    return _port;
}

bool BucketServer::Run() {
    {
        // The test and the flag share one lock with Stop: either Run sees the request and does not
        // serve, or Stop sees _isRunCalled and waits for the accept loop. The lock is released
        // before the blocking call, or Stop could not take it.
        const std::lock_guard lock(_stateMutex);
        if (_isStopRequested) {
            return true;
        }
        _isRunCalled = true;
    }
    const bool isClean = _server->listen_after_bind();
    // Set even when listening failed; otherwise Stop would wait for a server that is not going to
    // run.
    _hasRunEnded = true;
    return isClean;
}

void BucketServer::Stop() {
    {
        const std::lock_guard lock(_stateMutex);
        _isStopRequested = true;
        if (!_isRunCalled) {
            return;  // Run will not start serving
        }
    }
    // stop() before the accept loop has started would be lost and Run would never return.
    while (!_server->is_running() && !_hasRunEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    _server->stop();
}

void BucketServer::Handle(const httplib::Request& request, httplib::Response& response) const {
    const ResolvedKey resolved = _resolver.Resolve(request.path);
    switch (resolved.resolution) {
        case Resolution::Rejected:
            SetError(response, 400, "bad key");
            return;
        case Resolution::Forbidden:
            SetError(response, 403, "outside the bucket");
            return;
        case Resolution::NotFound:
            SetError(response, 404, "no such key");
            return;
        case Resolution::Found:
            break;
    }
    std::error_code error;
    // On failure file_size gives a huge value, so error is tested before size is used.
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(resolved.file, error));
    // Shared because the content provider is a copyable std::function and a stream is not; the
    // copies keep the file open until the response is done.
    auto file = std::make_shared<std::ifstream>(resolved.file, std::ios::binary);
    if (error || !*file) {
        SetError(response, 500, "cannot read the file");
        return;
    }
    const std::string key = request.path.substr(1);
    const int delayMs = Matches(_options.delayPattern, key) ? _options.delayMs : 0;
    const std::int64_t cutAfter =
        Matches(_options.cutPattern, key) ? _options.cutAfterBytes : std::int64_t{-1};
    response.set_content_provider(
        size, std::string(MimeTypes::ForPath(resolved.file)),
        [file, delayMs, cutAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // offset is a position in the file. With a cut at 20000 in a longer file the calls
            // send 16384 bytes, then 3616, and the third, at offset 20000, fails here.
            if (cutAfter >= 0 && static_cast<std::int64_t>(offset) >= cutAfter) {
                return false;  // closes the connection mid-body
            }
            std::size_t count = std::min(length, kChunkBytes);
            if (cutAfter >= 0) {
                count = std::min(count, static_cast<std::size_t>(cutAfter) - offset);
            }
            if (delayMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            }
            std::vector<char> buffer(count);
            // Seeks on each call, as a Range request can start anywhere in the file.
            file->seekg(static_cast<std::streamoff>(offset));
            file->read(buffer.data(), static_cast<std::streamsize>(count));
            if (file->gcount() != static_cast<std::streamsize>(count)) {
                return false;  // the file shrank under us
            }
            return sink.write(buffer.data(), count);
        });
}

}  // namespace tools::bucket_server
