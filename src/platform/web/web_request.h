#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/download_handler_file.h"
#include "platform/web/transfer_outcome.h"

namespace platform::web {

class WebTransfer;

// One GET transfer, run on the network thread and polled from the frame thread:
//
//   auto request = WebRequest::Get(url);
//   request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path, FileOnAbort::Remove));
//   request->Send();
//   ... once per frame: request->IsDone(), request->DownloadProgress()
//   then: request->ResponseCode(), request->Error()
//
// Every getter reads a snapshot and never waits. The error text is empty exactly when the
// transfer succeeded, and Outcome() says how it ended: an HTTP answer other than 200 reads like
// "HTTP/1.1 404 Not Found", a transport failure like "Curl error 7: ...", a failed write of the
// body names the file error, and an abort reads "Request aborted" with response code 0. A file://
// address reads a local file (a folder is an error); a complete read reports 200. A handler that
// expects a size or SHA-256 has the body checked as it streams: a whole body that differs ends
// Damaged ("Damaged download: expected ..., received ...") with its 200. Redirects are
// followed; certificates are verified. Every HTTP request offers gzip and brotli bodies, which
// arrive decoded (progress and byte counts are of the bytes on the wire). A 304 (the answer to a
// request that carried If-None-Match or If-Modified-Since) ends as NotModified with an empty
// error text and writes nothing into the download handler's file. Dropping an unfinished request
// aborts it. Once the network client has shut down (the program's end), a request sent ends aborted
// at once. A resumable download handler (see DownloadHandlerFile) continues a kept part: a 206
// that continues it completes with code 206, and its progress counts the kept bytes.
class WebRequest {
public:
    // Throws std::invalid_argument for an address that is not a URL.
    static std::shared_ptr<WebRequest> Get(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Before Send. Without a handler the body is read and dropped.
    void SetDownloadHandler(std::shared_ptr<DownloadHandlerFile> handler);
    const std::shared_ptr<DownloadHandlerFile>& DownloadHandler() const { return _handler; }
    // Before Send: one more request header (a later value of the same name replaces it).
    // Throws std::invalid_argument for a name or value with a line break.
    void SetRequestHeader(const std::string& name, const std::string& value);

    // Before Send: called once when the transfer ends, on the thread that ends it (the network
    // thread; the caller's, for a request that ends inside Send or Abort), with how the transfer
    // itself ended: an Abort that comes after that end, or one that it raced past, does not
    // change what the callback is told, though Outcome() reads Aborted for the latter. It must
    // not call back into this request.
    void SetOnDone(std::function<void(const TransferEnd&)> onDone);

    // Once; a request aborted before it was sent stays aborted.
    void Send();
    // A request not yet done ends aborted (outcome Aborted, "Request aborted", code 0), even
    // when its transfer completes on the network thread before the abort reaches it; one that
    // is done keeps what it ended with.
    void Abort();

    bool IsDone() const;
    // 0..1; 0 while the size is unknown; 1 once done without an error.
    float DownloadProgress() const;
    uint64_t DownloadedBytes() const;
    // 0 when no response arrived.
    int64_t ResponseCode() const;
    std::string Error() const;
    // Pending until done; then how the transfer ended. Callers decide by this, not by the text.
    TransferOutcome Outcome() const;
    // Once done: the body's SHA-256 when the handler expected one and the body arrived whole.
    std::string BodySha256() const;
    const std::string& Url() const { return _url; }
    // Once done: a header of the final answer (after redirects), by its name in any letter
    // case, without surrounding blanks; empty when it was not sent.
    std::string ResponseHeader(const std::string& name) const;
    // Any time, for a resumable handler: once the final answer's body goes into the file (a 200
    // starting it over, or a 206 continuing it), that answer's ETag and Last-Modified, which the
    // file's bytes now came with; also after the transfer was cut or aborted. None before, or
    // when no answer came or its body was dropped (the file's bytes are then as they were).
    std::optional<BodyValidators> WrittenBodyValidators() const;

    // Blocks the caller until done (tools and tests; never on the frame thread).
    bool WaitUntilDone(std::chrono::milliseconds timeout) const;

private:
    explicit WebRequest(std::string url);
    void EnsureTransfer();

    std::string _url;
    std::shared_ptr<DownloadHandlerFile> _handler;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::shared_ptr<WebTransfer> _transfer;
    std::function<void(const TransferEnd&)> _onDone;
    bool _isSent = false;
    bool _isAbortRequested = false;
};

}  // namespace platform::web
