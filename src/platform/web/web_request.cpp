/*
 * Keeps the caller's side of one GET. The setters collect the handler, headers and callback; Send,
 * or an Abort that comes first, builds a WebTransfer from them, and WebClient runs it. The getters
 * then read that transfer, except that a requested abort overrides its code, error, outcome and
 * hash once it is done. The two flags are plain bools without a lock, so the calls on one request
 * belong on one thread.
 */
#include "platform/web/web_request.h"

#include <curl/curl.h>

#include <strings.h>

#include <stdexcept>

#include "platform/web/web_client.h"
#include "platform/web/web_transfer.h"

namespace platform::web {

namespace {

void CheckUrl(const std::string& url) {
    // Tests the same space-encoded form that curl is given later, so a URL with blanks passes.
    // With flags 0 curl demands a scheme: "host/a" throws.
    const std::string encoded = WebTransfer::TransferUrl(url);
    CURLU* parsed = curl_url();
    const CURLUcode result = curl_url_set(parsed, CURLUPART_URL, encoded.c_str(), 0);
    curl_url_cleanup(parsed);
    if (url.empty() || result != CURLUE_OK) {
        throw std::invalid_argument("Invalid URL \"" + url +
                                    "\": " + (url.empty() ? "empty" : curl_url_strerror(result)));
    }
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    CheckUrl(url);
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::WebRequest(std::string url) : _url(std::move(url)) {}

// After the client's shutdown every sent transfer has ended, and the client may be gone: ask
// before touching it.
WebRequest::~WebRequest() {
    // The client holds its own share of the transfer, so the network thread can still end it after
    // this request is gone.
    if (_isSent && _transfer && !_transfer->IsDone() && !WebClient::IsShutDown()) {
        WebClient::Instance().Abort(_transfer);
    }
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandlerFile> handler) {
    // The transfer copies this pointer when it is built; a later change would show in
    // DownloadHandler() but not reach the file being written.
    if (_isSent) {
        throw std::logic_error("The download handler of a sent request cannot change");
    }
    _handler = std::move(handler);
}

void WebRequest::SetOnDone(std::function<void(const TransferEnd&)> onDone) {
    if (_isSent) {
        throw std::logic_error("The end callback of a sent request cannot change");
    }
    _onDone = std::move(onDone);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (_isSent) {
        throw std::logic_error("The headers of a sent request cannot change");
    }
    // A line break would end the header early and turn the rest into further header lines; a colon
    // would move the end of the name. Values may hold colons.
    if (name.empty() || name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("Invalid request header \"" + name + "\"");
    }
    for (auto& header : _headers) {
        // Header names ignore letter case: "accept" set after "Accept" replaces the value and
        // keeps the first spelling and place.
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0) {
            header.second = value;
            return;
        }
    }
    _headers.emplace_back(name, value);
}

std::string WebRequest::ResponseHeader(const std::string& name) const {
    return _transfer && IsDone() ? _transfer->ResponseHeader(name) : std::string();
}

std::optional<BodyValidators> WebRequest::WrittenBodyValidators() const {
    return _transfer ? _transfer->WrittenBodyValidators() : std::nullopt;
}

void WebRequest::EnsureTransfer() {
    if (!_transfer) {
        // After shutdown the client may be gone, so default settings stand in for its own.
        WebClientSettings settings =
            WebClient::IsShutDown() ? WebClientSettings{} : WebClient::Instance().Settings();
        _transfer = std::make_shared<WebTransfer>(_url, _handler, std::move(settings), _headers);
        // The callback moves into the transfer, which calls it at the end.
        _transfer->SetOnDone(std::move(_onDone));
    }
}

void WebRequest::Send() {
    if (_isSent) {
        // A request aborted before it was sent is already done, so its Send returns quietly;
        // sending one that still runs throws.
        if (_transfer && _transfer->IsDone()) {
            return;
        }
        throw std::logic_error("A request is sent once");
    }
    EnsureTransfer();
    _isSent = true;
    if (WebClient::IsShutDown()) {
        _transfer->EndAborted();  // no network any more: ends as an abort, at once
        return;
    }
    WebClient::Instance().Start(_transfer);
}

void WebRequest::Abort() {
    if (!_isSent) {
        // The transfer is built just to carry the aborted end, so the getters and the callback
        // work as for a sent request.
        EnsureTransfer();
        _isSent = true;
        _transfer->EndAborted();
        return;
    }
    if (_transfer->IsDone()) {
        return;  // ended already: what it ended with stands
    }
    // From here the caller sees an aborted request, also when the network thread finishes the
    // transfer before it takes the abort: a cancel must never come back as a success.
    _isAbortRequested = true;
    if (!WebClient::IsShutDown()) {
        WebClient::Instance().Abort(_transfer);
    }
}

bool WebRequest::IsDone() const {
    return _transfer && _transfer->IsDone();
}

float WebRequest::DownloadProgress() const {
    return _transfer ? _transfer->Progress() : 0.0f;
}

uint64_t WebRequest::DownloadedBytes() const {
    return _transfer ? _transfer->ReceivedBytes() : 0;
}

int64_t WebRequest::ResponseCode() const {
    // Waits for the real end, so code, error, outcome and hash change together. If a 200 completes
    // while the abort is still queued, they read 0, "Request aborted", Aborted and empty.
    if (_isAbortRequested && IsDone()) {
        return 0;
    }
    return _transfer ? _transfer->ResponseCode() : 0;
}

std::string WebRequest::Error() const {
    if (_isAbortRequested && IsDone()) {
        return std::string(AbortedErrorText);
    }
    return _transfer ? _transfer->Error() : std::string();
}

TransferOutcome WebRequest::Outcome() const {
    if (_isAbortRequested && IsDone()) {
        return TransferOutcome::Aborted;
    }
    return _transfer ? _transfer->Outcome() : TransferOutcome::Pending;
}

std::string WebRequest::BodySha256() const {
    if (_isAbortRequested && IsDone()) {
        return {};
    }
    return _transfer ? _transfer->BodySha256() : std::string();
}

bool WebRequest::WaitUntilDone(std::chrono::milliseconds timeout) const {
    // Before Send there is nothing to wait for, so this returns false at once.
    return _transfer && _transfer->WaitUntilDone(timeout);
}

}  // namespace platform::web
