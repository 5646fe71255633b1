#include "bucket_server.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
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

// The file's modification time in whole seconds since the epoch (what Last-Modified can say).
std::int64_t ModifiedSeconds(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? static_cast<std::int64_t>(status.st_mtime) : 0;
}

std::string HttpDate(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

// As nginx makes it: the modification time and the size in hexadecimal, quoted.
std::string EntityTag(std::int64_t modified, std::size_t size) {
    char text[64];
    std::snprintf(text, sizeof text, "\"%llx-%zx\"", static_cast<unsigned long long>(modified),
                  size);
    return text;
}

// Whether an If-None-Match list names the tag ("*" names every one; W/ is ignored, as the
// weak comparison of a GET allows).
bool IsNamed(const std::string& list, const std::string& tag) {
    if (list.find('*') != std::string::npos && list.find('"') == std::string::npos) {
        return true;
    }
    std::size_t at = 0;
    while ((at = list.find('"', at)) != std::string::npos) {
        const std::size_t end = list.find('"', at + 1);
        if (end == std::string::npos) {
            return false;
        }
        if (list.compare(at, end - at + 1, tag) == 0) {
            return true;
        }
        at = end + 1;
    }
    return false;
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
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(resolved.file, error));
    const std::int64_t modified = ModifiedSeconds(resolved.file);
    const std::string tag = EntityTag(modified, size);
    const std::string lastModified = HttpDate(modified);
    // Validators as a static web server sends them, so that a client can ask conditionally.
    response.set_header("ETag", tag);
    response.set_header("Last-Modified", lastModified);
    response.set_header("Vary", "Accept-Encoding");
    const bool isNotModified =
        request.has_header("If-None-Match")
            ? IsNamed(request.get_header_value("If-None-Match"), tag)
            : request.has_header("If-Modified-Since") &&
                  request.get_header_value("If-Modified-Since") == lastModified;
    if (!error && isNotModified) {
        response.status = 304;
        return;
    }
    // A precompressed copy beside the file ("KEY.gz") goes to a client that takes gzip, as
    // nginx's gzip_static sends it; the tag stays the one of the file it stands for.
    const std::string& accepted = request.get_header_value("Accept-Encoding");
    std::filesystem::path body = resolved.file;
    std::size_t bodySize = size;
    if (!error && accepted.find("gzip") != std::string::npos) {
        const ResolvedKey compressed = _resolver.Resolve(request.path + ".gz");
        std::error_code gzError;
        const auto gzSize = compressed.resolution == Resolution::Found
                                ? std::filesystem::file_size(compressed.file, gzError)
                                : 0;
        if (compressed.resolution == Resolution::Found && !gzError) {
            body = compressed.file;
            bodySize = static_cast<std::size_t>(gzSize);
            response.set_header("Content-Encoding", "gzip");
        }
    }
    auto file = std::make_shared<std::ifstream>(body, std::ios::binary);
    if (error || !*file) {
        SetError(response, 500, "cannot read the file");
        return;
    }
    const std::string key = request.path.substr(1);
    const int delayMs = Matches(_options.delayPattern, key) ? _options.delayMs : 0;
    const std::int64_t cutAfter =
        Matches(_options.cutPattern, key) ? _options.cutAfterBytes : std::int64_t{-1};
    response.set_content_provider(
        bodySize, std::string(MimeTypes::ForPath(resolved.file)),
        [file, delayMs, cutAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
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
            file->seekg(static_cast<std::streamoff>(offset));
            file->read(buffer.data(), static_cast<std::streamsize>(count));
            if (file->gcount() != static_cast<std::streamsize>(count)) {
                return false;  // the file shrank under us
            }
            return sink.write(buffer.data(), count);
        });
}

}  // namespace tools::bucket_server
