#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/writable_file.h"
#include "platform/web/download_handler_file.h"
#include "platform/web/transfer_outcome.h"
#include "platform/web/web_client_settings.h"

struct evp_md_ctx_st;

namespace platform::web {

// The state of one request, shared by its WebRequest (frame thread) and the network thread.
//
// Ownership of the fields:
//   network thread only   the easy handle, the open file, the status line, the write error
//   published             progress counters and the response code (atomics, any time);
//                         the error text, written once before _isDone is released
// So the frame thread reads a snapshot without ever waiting for the network or the disk.
class WebTransfer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    WebTransfer(std::string url, std::shared_ptr<DownloadHandlerFile> handler,
                WebClientSettings settings, Headers requestHeaders = {});
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    bool IsDone() const { return _isDone.load(std::memory_order_acquire); }
    float Progress() const;
    uint64_t ReceivedBytes() const { return _received.load(std::memory_order_relaxed); }
    int64_t ResponseCode() const { return _responseCode.load(std::memory_order_acquire); }
    // Empty until done; then empty exactly when the transfer succeeded.
    std::string Error() const;
    // Pending until done; then how it ended.
    TransferOutcome Outcome() const;
    // Empty until done; then the SHA-256 (lower-case hex) of the body written, when the handler
    // expected a hash and the whole body arrived.
    std::string BodySha256() const;
    bool WaitUntilDone(std::chrono::milliseconds timeout) const;
    // Empty until done; then the final answer's header of that name (any letter case).
    std::string ResponseHeader(const std::string& name) const;
    // Any time, for a resumable handler: the validators of the answer whose body goes into the
    // file (a 200, or a 206 continuing the kept bytes), from its first byte on; none before, or
    // when the answer's body is dropped.
    std::optional<BodyValidators> WrittenBodyValidators() const;

    // Before the transfer starts: called once when it ends, on the thread that ends it, after
    // its state is published.
    void SetOnDone(std::function<void(const TransferEnd&)> onDone) { _onDone = std::move(onDone); }

    // Network thread. Creates the easy handle and opens the file; gives null (and completes
    // the transfer with its error) when that fails.
    CURL* Begin();
    CURL* Handle() const { return _easy; }
    // Network thread, after the multi handle reported the transfer finished and removed it.
    void Finish(CURLcode result);
    // Any thread that owns the transfer's handle (or before it has one): ends it as aborted,
    // removing the file when the handler asks for that.
    void EndAborted();

    static constexpr std::string_view AbortedText = AbortedErrorText;

    // The address as curl is given it.
    static std::string TransferUrl(const std::string& url);

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t,
                          curl_off_t);

    bool IsFileUrl() const;
    // At the first byte of the final answer's body (or at its end when it had none): decides for
    // a resumable handler whether the body continues the file, starts it over or is dropped.
    // False, with _damage or _writeError set, when the transfer must end.
    bool PrepareBody();
    // Feeds the first `count` bytes of the handler's file to the digest (a resumed body's hash
    // covers the whole file).
    bool HashKeptBytes(uint64_t count);
    // The answer's body goes into the file: publishes its validators.
    void MarkBodyWritten();
    void Configure(CURL* easy);
    // The outcome of a finished transfer and its error text (empty for Completed).
    TransferOutcome OutcomeOf(CURLcode result, long code, std::string* error) const;
    // A body that could not be written: DiskFull for a full device, else Refused.
    static TransferOutcome OutcomeOfWriteFailure(const std::exception& error);
    // Closes the file; gives the failure text of a close that failed (and its outcome).
    std::string CloseFile(TransferOutcome* outcome = nullptr);
    void ReleaseHandle();
    // Damaged (with its error text) when a whole body differs from the handler's expectation.
    TransferOutcome CheckExpected(std::string* error);
    void Publish(int64_t responseCode, TransferOutcome outcome, std::string error);

    const std::string _url;
    const std::shared_ptr<DownloadHandlerFile> _handler;
    const WebClientSettings _settings;
    const Headers _requestHeaders;
    curl_slist* _headerList = nullptr;
    // Network thread until done: the headers of the latest answer, names in lower case.
    std::map<std::string, std::string> _responseHeaders;

    CURL* _easy = nullptr;
    std::unique_ptr<storage::WritableFile> _file;
    std::string _statusLine;
    std::string _writeError;
    TransferOutcome _writeOutcome = TransferOutcome::Refused;
    char _curlError[CURL_ERROR_SIZE] = {};
    evp_md_ctx_st* _digest = nullptr;  // only when a hash is expected
    uint64_t _written = 0;
    std::string _bodySha256;
    bool _isBodyPrepared = false;
    bool _isBodyDropped = false;  // an error answer to a resumable request: not the object
    bool _isContinuing = false;   // a 206 appending to the kept bytes
    BodyValidators _writtenBody;  // set once, before the flag below
    std::atomic<bool> _isWrittenBodyKnown{false};
    std::string _damage;             // why the answer cannot continue the kept bytes
    std::atomic<uint64_t> _base{0};  // bytes of the body that were in the file before this answer

    std::atomic<uint64_t> _received{0};
    std::atomic<uint64_t> _total{0};
    std::atomic<int64_t> _responseCode{0};
    std::string _error;
    TransferOutcome _outcome = TransferOutcome::Pending;
    std::atomic<bool> _isDone{false};
    std::function<void(const TransferEnd&)> _onDone;
    mutable std::mutex _doneMutex;
    mutable std::condition_variable _doneSignal;
};

}  // namespace platform::web
