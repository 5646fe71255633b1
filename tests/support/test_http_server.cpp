#include "test_http_server.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {

using namespace std::chrono_literals;

TestHttpServer::TestHttpServer() : _server(std::make_unique<httplib::Server>()) {
    Start();
}

TestHttpServer::TestHttpServer(const TlsFiles& tls)
    : _server(std::make_unique<httplib::SSLServer>(tls.certificatePath.c_str(),
                                                   tls.privateKeyPath.c_str())),
      _isTls(true) {
    if (!_server->is_valid()) {
        throw std::runtime_error("TestHttpServer: cannot load " + tls.certificatePath);
    }
    Start();
}

void TestHttpServer::Start() {
    // One request per connection, so stop() does not wait out a kept-alive one (5 s). The
    // timeout also bounds the wait for a connection's first request: at 0 the server gives a
    // request that arrives more than 10 ms after the connect (a busy machine) an empty reply.
    _server->set_keep_alive_timeout(2);
    _server->set_keep_alive_max_count(1);
    // Eight workers answer in parallel, and a held or stalled answer occupies one of them until it
    // ends. The server takes ownership of the pool.
    _server->new_task_queue = [] { return new httplib::ThreadPool(8); };
    _server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    });
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        throw std::runtime_error("TestHttpServer: cannot bind 127.0.0.1");
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() before the loop runs would hang: wait until it does.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!_server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(_mutex);
        // The flag and the signal come before stop(): handlers sleeping in Pause or WaitForRelease
        // wake at once. Otherwise the listener thread would wait for them, up to 30 s for a held
        // answer, and join() with it.
        _isStopping = true;
    }
    _signal.notify_all();
    _server->stop();
    _thread.join();
}

std::string TestHttpServer::Url(std::string_view path) const {
    return std::string(_isTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) +
           std::string(path);
}

void TestHttpServer::AddRoute(std::string path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[std::move(path)] = std::move(handler);
}

void TestHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    // Copied under the lock but run without it: handlers lock _mutex themselves and may block for
    // seconds, during which other threads still need to read the counters and call Release.
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        auto found = _routes.find(request.path);
        if (found != _routes.end()) {
            handler = found->second;
        }
    }
    // httplib parsed the Range header and would cut any body to it; routes that serve ranges
    // read the header themselves. The request object is the library's own (not const), handed
    // over for reading.
    const_cast<httplib::Request&>(request).ranges.clear();
    // Recorded before the handler runs, so WaitForRequest can report a request whose answer is
    // still held. Paths without a route are counted too, then get 404.
    Record(request.path, request.get_header_value("User-Agent"));
    {
        std::lock_guard lock(_mutex);
        _lastHeaders[request.path] = request.headers;
    }
    if (!handler) {
        response.status = 404;
        response.set_content("no such route", "text/plain");
        return;
    }
    handler(request, response);
}

void TestHttpServer::Record(const std::string& path, const std::string& userAgent) {
    {
        std::lock_guard lock(_mutex);
        ++_requestCounts[path];
        _userAgents[path] = userAgent;
    }
    _signal.notify_all();
}

bool TestHttpServer::Pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(_mutex);
    // Signals for requests and releases wake this as well; the condition is then still false, so
    // it goes on waiting out the same pause. Only shutdown ends it early.
    _signal.wait_for(lock, pause, [this] { return _isStopping; });
    return !_isStopping;
}

void TestHttpServer::AddStatus(std::string path, int status, std::string body) {
    AddRoute(std::move(path), [status, body](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "text/plain");
    });
}

void TestHttpServer::AddBody(std::string path, std::string body, std::string contentType) {
    AddRoute(std::move(path),
             [body, contentType](const httplib::Request&, httplib::Response& response) {
                 response.set_content(body, contentType);
             });
}

void TestHttpServer::AddValidatedBody(std::string path, std::string body, std::string etag,
                                      std::string lastModified, bool isGzipped) {
    std::string gzipped;
    if (isGzipped) {
        z_stream stream{};
        // 15 + 16 asks zlib for the largest window with a gzip wrapper. The output has room for
        // deflateBound, so a single deflate call with Z_FINISH completes the stream.
        deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        gzipped.resize(deflateBound(&stream, body.size()) + 32);
        stream.next_in = reinterpret_cast<Bytef*>(body.data());
        stream.avail_in = static_cast<uInt>(body.size());
        stream.next_out = reinterpret_cast<Bytef*>(gzipped.data());
        stream.avail_out = static_cast<uInt>(gzipped.size());
        deflate(&stream, Z_FINISH);
        gzipped.resize(stream.total_out);
        deflateEnd(&stream);
    }
    AddRoute(path, [=, this](const httplib::Request& request, httplib::Response& response) {
        response.set_header("ETag", etag);
        response.set_header("Last-Modified", lastModified);
        // If-None-Match decides alone when present; If-Modified-Since is looked at only without
        // it. Both are compared as whole strings, so a client must send back exactly what it was
        // given.
        const bool isMatch = request.has_header("If-None-Match")
                                 ? request.get_header_value("If-None-Match") == etag
                                 : request.get_header_value("If-Modified-Since") == lastModified;
        std::lock_guard lock(_mutex);
        if (isMatch) {
            response.status = 304;
            ++_notModifiedCounts[path];
            return;
        }
        if (isGzipped &&
            request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(gzipped, "application/json");
            _bodyBytes[path] += gzipped.size();
        } else {
            response.set_content(body, "application/json");
            _bodyBytes[path] += body.size();
        }
    });
}

void TestHttpServer::AddRangedBody(std::string path, std::string body, std::string etag,
                                   bool isRangeIgnored) {
    // Shared because the handler is copied for each request and the content provider runs after
    // the handler has returned; the copies then point at one body.
    auto shared = std::make_shared<const std::string>(std::move(body));
    AddRoute(path, [=, this](const httplib::Request& request, httplib::Response& response) {
        response.set_header("ETag", etag);
        response.set_header("Last-Modified", "Mon, 04 Jan 2027 10:00:00 GMT");
        response.set_header("Accept-Ranges", isRangeIgnored ? "none" : "bytes");
        size_t start = 0;
        const std::string range = request.get_header_value("Range");
        // Only the open form bytes=N- with an If-Range equal to the etag resumes; otherwise the
        // whole body goes out. For bytes=500- the header has 10 characters, so substr(6, 3) yields
        // 500, and a 1000-byte body answers with Content-Range bytes 500-999/1000.
        if (!isRangeIgnored && range.starts_with("bytes=") && range.ends_with("-") &&
            request.get_header_value("If-Range") == etag) {
            start = std::stoull(range.substr(6, range.size() - 7));
            if (start >= shared->size()) {
                response.status = 416;
                response.set_header("Content-Range", "bytes */" + std::to_string(shared->size()));
                return;
            }
            response.status = 206;
            response.set_header("Content-Range", "bytes " + std::to_string(start) + "-" +
                                                     std::to_string(shared->size() - 1) + "/" +
                                                     std::to_string(shared->size()));
        }
        // Without a planned stop the limit is the full size, so the provider below sends
        // everything in one write. A planned one is used up by this answer; a 416 returns earlier
        // and leaves it in place.
        Stop stop{shared->size(), false};
        {
            std::lock_guard lock(_mutex);
            auto found = _nextStops.find(path);
            if (found != _nextStops.end()) {
                stop = found->second;
                _nextStops.erase(found);
                if (stop.isHeld) {
                    // Forgets an earlier Release, so a held answer needs one that comes after this
                    // point.
                    _released[path] = false;
                }
            }
        }
        const size_t length = shared->size() - start;
        response.set_content_provider(
            length, "application/octet-stream",
            [=, this](size_t offset, size_t, httplib::DataSink& sink) {
                // offset and stop.bytes count from the start of this answer, not of the body. With
                // 1000 bytes, start 400 and a stop at 100, the first call sends body bytes 400 to
                // 499; the next has offset 100 and either fails, cutting the connection, or waits
                // for Release and sends the other 500.
                size_t end = length;
                if (offset < stop.bytes) {
                    end = std::min(length, stop.bytes);
                } else if (stop.bytes < length && (!stop.isHeld || !WaitForRelease(path))) {
                    return false;  // closes the connection mid-body
                }
                {
                    // WaitForRelease is also true when the server is stopping, so the flag must be
                    // checked before writing more.
                    std::lock_guard lock(_mutex);
                    if (_isStopping) {
                        return false;
                    }
                }
                if (!sink.write(shared->data() + start + offset, end - offset)) {
                    return false;
                }
                std::lock_guard lock(_mutex);
                _bodyBytes[path] += end - offset;
                return true;
            });
    });
}

void TestHttpServer::StopNextAnswerAfter(const std::string& path, size_t bytes, bool isHeld) {
    std::lock_guard lock(_mutex);
    _nextStops[path] = Stop{bytes, isHeld};
}

size_t TestHttpServer::NotModifiedCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _notModifiedCounts.find(path);
    return found == _notModifiedCounts.end() ? 0 : found->second;
}

size_t TestHttpServer::BodyBytesSent(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _bodyBytes.find(path);
    return found == _bodyBytes.end() ? 0 : found->second;
}

std::string TestHttpServer::LastRequestHeader(const std::string& path,
                                              const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto found = _lastHeaders.find(path);
    if (found == _lastHeaders.end()) {
        return {};
    }
    auto header = found->second.find(name);
    return header == found->second.end() ? std::string() : header->second;
}

void TestHttpServer::AddBodies(std::string path, std::vector<std::string> bodies) {
    // The counter is shared since Dispatch copies the handler for each request, and the copies
    // must advance together. With two bodies the turns are 0, 1, 1, 1: the last body repeats. The
    // list must not be empty.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    AddRoute(std::move(path), [bodies = std::move(bodies), next](const httplib::Request&,
                                                                 httplib::Response& response) {
        const size_t turn = std::min(next->fetch_add(1), bodies.size() - 1);
        response.set_content(bodies[turn], "application/octet-stream");
    });
}

void TestHttpServer::AddGeneratedBody(std::string path, size_t size) {
    AddSlowBody(std::move(path), size, 256 * 1024, 0ms);
}

void TestHttpServer::AddSlowBody(std::string path, size_t size, size_t chunkBytes,
                                 std::chrono::milliseconds pause, bool isSizeKnown) {
    AddRoute(std::move(path), [=, this](const httplib::Request&, httplib::Response& response) {
        auto send = [=, this](size_t offset, httplib::DataSink& sink) {
            // httplib calls the provider again with the new offset until the body is complete.
            // Size 1000 in chunks of 400 gives 400, 400 and 200 bytes, with a pause after the
            // first two blocks but none after the last.
            const size_t count = std::min(chunkBytes, size - offset);
            // One block per serving thread, refilled: a body of any size costs one block.
            thread_local std::string block;
            block.resize(count);
            FillPattern(offset, block.data(), count);
            if (!sink.write(block.data(), block.size())) {
                return false;
            }
            if (offset + count < size && pause > 0ms && !Pause(pause)) {
                return false;
            }
            if (offset + count == size && !isSizeKnown) {
                sink.done();
            }
            return true;
        };
        if (isSizeKnown) {
            response.set_content_provider(size, "application/octet-stream",
                                          [send](size_t offset, size_t, httplib::DataSink& sink) {
                                              return send(offset, sink);
                                          });
        } else {
            response.set_chunked_content_provider(
                "application/octet-stream",
                [send](size_t offset, httplib::DataSink& sink) { return send(offset, sink); });
        }
    });
}

void TestHttpServer::AddCutBody(std::string path, size_t declaredSize, size_t sentSize) {
    AddRoute(std::move(path), [=](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            declaredSize, "application/octet-stream",
            [=](size_t offset, size_t, httplib::DataSink& sink) {
                // Declared 1000 and sent 300: the first call writes 300 bytes, the second arrives
                // with offset 300 and fails, so the client sees fewer bytes than Content-Length
                // promised.
                if (offset >= sentSize) {
                    return false;  // httplib closes the connection mid-body
                }
                const std::string block = PatternBytes(offset, sentSize - offset);
                sink.write(block.data(), block.size());
                return true;
            });
    });
}

void TestHttpServer::AddRedirect(std::string path, std::string target, int status) {
    AddRoute(std::move(path), [=, this](const httplib::Request&, httplib::Response& response) {
        // A local path becomes a full address on this server; another target goes out as given, so
        // it can lead to a different server or from https to http.
        response.set_redirect(target.starts_with("/") ? Url(target) : target, status);
    });
}

void TestHttpServer::AddStall(std::string path, size_t declaredSize, size_t bytesBeforeStall) {
    AddRoute(std::move(path), [=, this](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(declaredSize, "application/octet-stream",
                                      [=, this](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset < bytesBeforeStall) {
                                              const std::string block =
                                                  PatternBytes(offset, bytesBeforeStall - offset);
                                              return sink.write(block.data(), block.size());
                                          }
                                          // Silence; give up once the client has gone or the server
                                          // stops.
                                          while (Pause(100ms)) {
                                              if (!sink.is_writable()) {
                                                  return false;
                                              }
                                          }
                                          return false;
                                      });
    });
}

void TestHttpServer::AddHeldBody(std::string path, std::string body) {
    {
        std::lock_guard lock(_mutex);
        // Cleared before the route is added, so adding a path again holds it anew, and a Release
        // made after this but before the request still counts.
        _released[path] = false;
    }
    AddRoute(path, [=, this](const httplib::Request&, httplib::Response& response) {
        // Waits inside the handler, so not even the status line leaves before Release. The result
        // is ignored: after 30 s without a release the body is sent anyway.
        WaitForRelease(path);
        response.set_content(body, "text/plain");
    });
}

void TestHttpServer::AddBodyHeldMidway(std::string path, size_t size, size_t bytesBeforeHold) {
    {
        std::lock_guard lock(_mutex);
        _released[path] = false;
    }
    AddRoute(path, [=, this](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            size, "application/octet-stream",
            [=, this](size_t offset, size_t, httplib::DataSink& sink) {
                // Here the provider waits, not the handler, so the client already has the headers
                // and first bytes during the hold. Once released, later requests pass without
                // waiting until the path is held again.
                if (offset < bytesBeforeHold) {
                    const std::string block = PatternBytes(offset, bytesBeforeHold - offset);
                    return sink.write(block.data(), block.size());
                }
                if (!WaitForRelease(path)) {
                    return false;
                }
                {
                    std::lock_guard lock(_mutex);
                    if (_isStopping) {
                        return false;
                    }
                }
                const std::string rest = PatternBytes(offset, size - offset);
                return sink.write(rest.data(), rest.size());
            });
    });
}

bool TestHttpServer::WaitForRelease(const std::string& path) {
    std::unique_lock lock(_mutex);
    // True means released or stopping, false that 30 s ran out. The limit keeps a forgotten
    // Release from blocking a pool thread for good.
    return _signal.wait_for(lock, 30s, [&] { return _isStopping || _released[path]; });
}

void TestHttpServer::Release(const std::string& path) {
    {
        std::lock_guard lock(_mutex);
        _released[path] = true;
    }
    _signal.notify_all();
}

bool TestHttpServer::WaitForRequest(const std::string& path, std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    // The count never goes back down, so a request that arrived before this call satisfies it at
    // once.
    return _signal.wait_for(lock, timeout, [&] { return _requestCounts[path] > 0; });
}

size_t TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _requestCounts.find(path);
    return found == _requestCounts.end() ? 0 : found->second;
}

std::string TestHttpServer::LastUserAgent(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _userAgents.find(path);
    return found == _userAgents.end() ? std::string() : found->second;
}

char TestHttpServer::PatternByte(size_t offset) {
    // The product wraps modulo 2^64 and its top byte is kept: offset 0 gives 0x9E, offset 1 gives
    // 0x3C. A byte depends on its offset alone, so a range can be made or checked without the
    // bytes before it.
    const uint64_t mixed = (offset + 1) * 0x9E3779B97F4A7C15ull;
    return static_cast<char>(mixed >> 56);
}

void TestHttpServer::FillPattern(size_t offset, char* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out[i] = PatternByte(offset + i);
    }
}

std::string TestHttpServer::PatternBytes(size_t offset, size_t count) {
    std::string bytes(count, '\0');
    FillPattern(offset, bytes.data(), count);
    return bytes;
}

bool TestHttpServer::FileHoldsPattern(const std::string& path, size_t size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string block(1 << 16, '\0');
    size_t offset = 0;
    while (file) {
        // The final read comes up short and ends the loop, but gcount still reports its bytes, so
        // they are compared first: 70000 bytes are read as 65536 and 4464. The size check at the
        // end catches a file that stops early or runs on.
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<size_t>(file.gcount());
        for (size_t i = 0; i < count; ++i) {
            if (block[i] != PatternByte(offset + i)) {
                return false;
            }
        }
        offset += count;
    }
    return offset == size;
}

TestHttpServer::TlsFiles TestHttpServer::MakeSelfSignedCertificate(const std::string& folder) {
    TlsFiles files{folder + "/certificate.pem", folder + "/key.pem"};
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        files.privateKeyPath + "' -out '" + files.certificatePath + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("TestHttpServer: openssl could not make a certificate");
    }
    return files;
}

}  // namespace testing_support
