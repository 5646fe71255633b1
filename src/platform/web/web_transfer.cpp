/*
 * Runs one transfer on a curl easy handle and keeps its result. Begin opens the target file and
 * configures the handle. While curl runs, OnHeader collects the status and headers, OnWrite has
 * PrepareBody decide once whether the body starts the file over, continues it or is dropped, and
 * OnProgress updates the counters. Finish turns curl's result into an outcome, closes the file and
 * checks size and hash; EndAborted is the other way out. Both end in Publish, which sets the done
 * flag. Other threads may read the atomics at any time, but plain result fields only after the
 * flag that guards them is set.
 */
#include "platform/web/web_transfer.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/storage/file_system.h"
#include "platform/storage/io_error.h"
#include "platform/web/redacted_url.h"

namespace platform::web {

namespace {

const char* ReasonPhrase(long code) {
    switch (code) {
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 203:
            return "Non-Authoritative Information";
        case 204:
            return "No Content";
        case 205:
            return "Reset Content";
        case 206:
            return "Partial Content";
        case 300:
            return "Multiple Choices";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 416:
            return "Range Not Satisfiable";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            // A code without an entry is named by its class: 418 gives "Client Error", 599 "Server
            // Error".
            return code < 300   ? "Success"
                   : code < 400 ? "Redirection"
                   : code < 500 ? "Client Error"
                                : "Server Error";
    }
}

// Cuts the tail only; curl hands over header lines with their line break still on. OnHeader strips
// the blanks before a value itself.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// curl reads a folder named by a file:// address as an empty file, and so as a success.
bool IsLocalFolder(const std::string& fileUrl) {
    CURLU* parsed = curl_url();
    char* path = nullptr;
    bool isFolder = false;
    // The path is percent-decoded because stat needs the name on disk: "/a%20b" has to become "/a
    // b". A path that does not exist counts as no folder, and curl then reports the failed read.
    if (curl_url_set(parsed, CURLUPART_URL, fileUrl.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) {
        struct stat info;
        isFolder = ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
    }
    curl_free(path);
    curl_url_cleanup(parsed);
    return isFolder;
}

// "bytes 300-999/1000" (or ".../*"): the first byte and the whole size, when it says them.
struct ContentRange {
    uint64_t first = 0;
    std::optional<uint64_t> total;
};
std::optional<ContentRange> ParseContentRange(std::string_view text) {
    if (!text.starts_with("bytes ")) {
        return std::nullopt;
    }
    text.remove_prefix(6);
    ContentRange range;
    const char* end = text.data() + text.size();
    auto [afterFirst, firstError] = std::from_chars(text.data(), end, range.first);
    if (firstError != std::errc() || afterFirst == end || *afterFirst != '-') {
        return std::nullopt;
    }
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view total = text.substr(slash + 1);
    if (total != "*") {
        uint64_t value = 0;
        auto [afterTotal, totalError] =
            std::from_chars(total.data(), total.data() + total.size(), value);
        // The number has to fill the rest of the text: "1000x" is refused, and so is a value too
        // large for 64 bits.
        if (totalError != std::errc() || afterTotal != total.data() + total.size()) {
            return std::nullopt;
        }
        range.total = value;
    }
    return range;
}

// What curl can decode: gzip always, brotli when it was built with it.
const char* AcceptedEncodings() {
    // Asked once and kept, since the features of the loaded libcurl do not change while the
    // program runs.
    static const bool hasBrotli =
        (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_BROTLI) != 0;
    return hasBrotli ? "gzip, br" : "gzip";
}

}  // namespace

// Nothing is opened here, so a transfer that ends before Begin has no handle and no file to
// release.
WebTransfer::WebTransfer(std::string url, std::shared_ptr<DownloadHandlerFile> handler,
                         WebClientSettings settings, Headers requestHeaders)
    : _url(std::move(url)),
      _handler(std::move(handler)),
      _settings(std::move(settings)),
      _requestHeaders(std::move(requestHeaders)) {}

std::string WebTransfer::ResponseHeader(const std::string& name) const {
    // The header map has no lock and changes while the transfer runs, so it is closed to callers
    // until the done flag is set.
    if (!IsDone()) {
        return {};
    }
    // OnHeader stores the names in lower case, so the lookup has to use the same form.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = _responseHeaders.find(lower);
    return found != _responseHeaders.end() ? found->second : std::string();
}

WebTransfer::~WebTransfer() {
    // Does nothing after Finish or EndAborted, which have released the handle already. The digest
    // lives until here, and freeing a null one is allowed.
    ReleaseHandle();
    EVP_MD_CTX_free(_digest);
}

float WebTransfer::Progress() const {
    // The done flag is tested first because the error text may be read only after it. A failed
    // transfer skips this and keeps the fraction it reached.
    if (IsDone() && _error.empty()) {
        return 1.0f;
    }
    // A continued body counts the bytes that were kept; before any answer, a resumed transfer of
    // known size stands where its kept bytes end.
    const uint64_t base = _base.load(std::memory_order_relaxed);
    // curl counts just the bytes of this answer. With 300 of 1000 bytes kept, the total is 700;
    // after 350 received bytes the result is (300 + 350) / (300 + 700) = 0.65. Before any answer
    // the total is 0, and the branch below gives 300 / 1000 = 0.3.
    const uint64_t total = _total.load(std::memory_order_relaxed);
    double fraction = 0.0;
    if (total > 0) {
        fraction = static_cast<double>(base + ReceivedBytes()) / static_cast<double>(base + total);
    } else if (_handler && _handler->ResumeOffset() > 0 && _handler->Expected().size &&
               *_handler->Expected().size > 0) {
        fraction = static_cast<double>(_handler->ResumeOffset()) /
                   static_cast<double>(*_handler->Expected().size);
    }
    // A kept part longer than the expected size would otherwise read as more than 1.
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

std::string WebTransfer::Error() const {
    return IsDone() ? _error : std::string();
}

TransferOutcome WebTransfer::Outcome() const {
    return IsDone() ? _outcome : TransferOutcome::Pending;
}

std::string WebTransfer::BodySha256() const {
    return IsDone() ? _bodySha256 : std::string();
}

TransferOutcome WebTransfer::OutcomeOfWriteFailure(const std::exception& error) {
    // Full storage gets an outcome of its own; other I/O errors, and exceptions of other types,
    // count as Refused.
    const auto* ioError = dynamic_cast<const storage::IOError*>(&error);
    return ioError != nullptr && ioError->Condition() == storage::IOCondition::StorageFull
               ? TransferOutcome::DiskFull
               : TransferOutcome::Refused;
}

bool WebTransfer::WaitUntilDone(std::chrono::milliseconds timeout) const {
    // Publish sets the flag under this same mutex, so its signal cannot fall between the test and
    // the wait. A transfer that is already done returns at once.
    std::unique_lock lock(_doneMutex);
    return _doneSignal.wait_for(lock, timeout, [this] { return IsDone(); });
}

// Spaces are the one character that keys from the content author may hold and that URLs
// cannot: encode them, and take everything else exactly as given.
std::string WebTransfer::TransferUrl(const std::string& url) {
    std::string encoded;
    encoded.reserve(url.size());
    for (char c : url) {
        // "a b%20c" becomes "a%20b%20c": an existing escape is not encoded a second time.
        encoded += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    return encoded;
}

bool WebTransfer::IsFileUrl() const {
    return _url.size() >= 7 && strncasecmp(_url.c_str(), "file://", 7) == 0;
}

// Returns the configured handle, which this object goes on owning, or null when there is nothing
// to run. After null the transfer is done: it had ended earlier, or its failure was published here
// and the callback has run.
CURL* WebTransfer::Begin() {
    if (IsDone()) {
        return nullptr;
    }
    // Tested before the target is opened, so this failure leaves the target file as it was.
    if (IsFileUrl() && IsLocalFolder(TransferUrl(_url))) {
        Publish(0, TransferOutcome::Refused,
                "Cannot read " + RedactedUrl::Of(_url) + ": a folder, not a file");
        return nullptr;
    }
    if (_handler) {
        try {
            auto& files = storage::FileSystem::Instance();
            // The file is opened before any answer is known. A kept part is opened for appending,
            // and PrepareBody empties it if the answer turns out to start the body over.
            _file = _handler->ResumeOffset() > 0 ? files.OpenForAppend(_handler->Path())
                                                 : files.OpenForWrite(_handler->Path());
        } catch (const std::exception& error) {
            Publish(0, OutcomeOfWriteFailure(error),
                    std::string("Cannot write the download: ") + error.what());
            return nullptr;
        }
        // Hashing is done only for a handler that expects a SHA-256; for others the digest stays
        // null and BodySha256() empty.
        if (!_handler->Expected().sha256.empty()) {
            _digest = EVP_MD_CTX_new();
            if (_digest == nullptr || EVP_DigestInit_ex(_digest, EVP_sha256(), nullptr) != 1) {
                // Closed before the end is published, so that whoever learns of the end finds the
                // file closed.
                CloseFile();
                Publish(0, TransferOutcome::Refused, "Cannot start the download's hash");
                return nullptr;
            }
        }
    }
    _easy = curl_easy_init();
    if (_easy == nullptr) {
        CloseFile();
        Publish(0, TransferOutcome::Refused, "Cannot create a transfer");
        return nullptr;
    }
    Configure(_easy);
    return _easy;
}

void WebTransfer::Configure(CURL* easy) {
    // curl copies string options, so this local may go out of scope. It does not copy the error
    // buffer or the header list, which is why those are members and have to stay valid as long as
    // the handle uses them.
    const std::string url = TransferUrl(_url);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // A raw pointer, as in the callback data below: it does not keep this object alive, so the
    // transfer has to outlive its handle's use.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _curlError);
    // Keeps curl from using signals for time-outs, which do not mix with a program of several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send us elsewhere on the web, never into the local disk.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, _settings.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, _settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _settings.connectTimeoutMilliseconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, _settings.lowSpeedLimitBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, _settings.lowSpeedTimeSeconds);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, _settings.receiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate matches the host name. A CA bundle of the caller's
    // changes which roots are trusted, not whether this check runs.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Debian's default CA path turns libcurl's CA cache off; without it every new TLS
    // connection re-reads the store (~30 ms).
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    if (!_settings.caBundlePath.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, _settings.caBundlePath.c_str());
    }
    if (!IsFileUrl()) {
        // Indexes and descriptions are text that shrinks several times; curl decodes the body
        // before it reaches the file, so nothing below sees the difference. A resumable body is
        // asked for as it is stored: ranges of a coded body are not ranges of the file.
        if (!_handler || !_handler->IsResumable()) {
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, AcceptedEncodings());
        }
        for (const auto& [name, value] : _requestHeaders) {
            _headerList = curl_slist_append(_headerList, (name + ": " + value).c_str());
        }
        // With 300 bytes kept this sends "Range: bytes=300-"; offsets start at 0, so that is the
        // first byte still needed. If-Range makes the server answer with the whole object and a
        // 200 when the validator no longer matches, instead of a range of different content.
        if (_handler && _handler->ResumeOffset() > 0) {
            const std::string range =
                "Range: bytes=" + std::to_string(_handler->ResumeOffset()) + "-";
            _headerList = curl_slist_append(_headerList, range.c_str());
            _headerList =
                curl_slist_append(_headerList, ("If-Range: " + _handler->Resume().ifRange).c_str());
        }
        if (_headerList != nullptr) {
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _headerList);
        }
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // curl leaves the progress callback uncalled unless this is set to 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
}

size_t WebTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<WebTransfer*>(self);
    const size_t bytes = size * count;
    // The first block triggers the decision about the file, before anything is written. When it
    // fails, the reason is already in _damage or _writeError, and returning the error makes curl
    // stop.
    if (!transfer->_isBodyPrepared && !transfer->PrepareBody()) {
        return CURL_WRITEFUNC_ERROR;
    }
    // Reports the bytes as taken, because a smaller count would end the transfer as a write error
    // and hide the HTTP status.
    if (transfer->_isBodyDropped) {
        return bytes;
    }
    if (transfer->_file) {
        try {
            transfer->_file->Write(data, bytes);
            // Counts the decoded bytes put into the file, unlike _received, which comes from
            // curl's progress count. The size check needs this one.
            transfer->_written += bytes;
            if (transfer->_digest != nullptr) {
                EVP_DigestUpdate(transfer->_digest, data, bytes);
            }
        } catch (const std::exception& error) {
            // An exception must not pass through curl's C code, so its text and outcome are kept
            // for OutcomeOf and curl is just told to stop.
            transfer->_writeError = error.what();
            transfer->_writeOutcome = OutcomeOfWriteFailure(error);
            return CURL_WRITEFUNC_ERROR;
        }
    }
    return bytes;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<WebTransfer*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer->_statusLine = Trimmed(line);
        transfer->_responseHeaders.clear();  // a redirect's or a 100's headers are not the answer's
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so a value may hold more of them. The name is stored in lower
        // case for ResponseHeader, and a repeated name keeps its last value.
        std::string name(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        transfer->_responseHeaders[std::move(name)] = Trimmed(value);
    } else if (line == "\r\n" || line == "\n") {
        // The blank line ends one answer's headers. Storing the code here lets ResponseCode() show
        // it while the body is still arriving; after a redirect, the next answer's code replaces
        // it.
        long code = 0;
        curl_easy_getinfo(transfer->_easy, CURLINFO_RESPONSE_CODE, &code);
        transfer->_responseCode.store(code, std::memory_order_release);
    }
    return size * count;
}

int WebTransfer::OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow,
                            curl_off_t, curl_off_t) {
    auto* transfer = static_cast<WebTransfer*>(self);
    // The total is 0 while the size is unknown. Negative values are raised to 0 first, since the
    // cast would turn them into huge unsigned numbers.
    transfer->_total.store(static_cast<uint64_t>(std::max<curl_off_t>(downloadTotal, 0)),
                           std::memory_order_relaxed);
    transfer->_received.store(static_cast<uint64_t>(std::max<curl_off_t>(downloadNow, 0)),
                              std::memory_order_relaxed);
    // Any other value would make curl abort the transfer.
    return 0;
}

// Settles what the answer does to a resumable file. True lets the transfer go on, even if the body
// is to be dropped; false means that _damage or _writeError says why it has to end.
bool WebTransfer::PrepareBody() {
    _isBodyPrepared = true;
    // Without a resumable handler there are no kept bytes to protect: the body is written as it
    // comes, whatever the status, and OutcomeOf judges the code afterwards.
    if (!_handler || !_handler->IsResumable() || !_file) {
        return true;
    }
    long code = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &code);
    if (IsFileUrl()) {
        code = 200;  // a local read is always the whole file
    }
    const uint64_t offset = _handler->ResumeOffset();
    const std::string kept = std::to_string(offset);
    if (code == 206 && offset > 0) {
        const auto found = _responseHeaders.find("content-range");
        const std::string text = found != _responseHeaders.end() ? found->second : std::string();
        const std::optional<ContentRange> range = ParseContentRange(text);
        const std::optional<uint64_t>& size = _handler->Expected().size;
        // With 300 bytes kept and 1000 expected, "bytes 300-999/1000" continues the file. A first
        // byte of 200 would repeat data, and a total of 1200 means another object. An unknown
        // total passes here; the size check at the end still counts the bytes.
        if (!range || range->first != offset || (size && range->total && *range->total != *size)) {
            _damage = "the range \"" + text + "\" does not continue the kept " + kept + " bytes";
            return false;
        }
        // The expected hash covers the file from its first byte, but the stream brings just the
        // rest, so the kept bytes have to enter the digest before any new block.
        if (_digest != nullptr && !HashKeptBytes(offset)) {
            return false;
        }
        // The kept bytes count as written, so the size check sees the whole file: 300 kept and 700
        // received make 1000.
        _written = offset;
        _base.store(offset, std::memory_order_relaxed);
        _isContinuing = true;
        MarkBodyWritten();
        return true;
    }
    if (code == 200) {
        if (offset > 0) {
            // The server ignores ranges, or the object changed since the kept bytes came.
            try {
                _file->Truncate();
            } catch (const std::exception& error) {
                _writeError = error.what();
                _writeOutcome = OutcomeOfWriteFailure(error);
                return false;
            }
        }
        // Comes after the truncation, so that a failed one does not credit old bytes with the new
        // answer's validators.
        MarkBodyWritten();
        return true;
    }
    // The kept part reaches or passes the end of what the server holds, so it cannot be continued.
    // This ends as Damaged, not as a plain HTTP status.
    if (code == 416 && offset > 0) {
        _damage = "the server has nothing after the kept " + kept + " bytes";
        return false;
    }
    // An error page or other answer must not mix with the kept bytes. The transfer still runs to
    // its end, so OutcomeOf can report the status.
    _isBodyDropped = true;
    return true;
}

void WebTransfer::MarkBodyWritten() {
    auto header = [this](const char* name) {
        const auto found = _responseHeaders.find(name);
        return found != _responseHeaders.end() ? found->second : std::string();
    };
    // A header that the answer did not send leaves its string empty.
    _writtenBody = {header("etag"), header("last-modified")};
    // The release store pairs with the acquire load in WrittenBodyValidators: a thread that sees
    // the flag also sees both strings. They are not written again, because PrepareBody runs once.
    _isWrittenBodyKnown.store(true, std::memory_order_release);
}

std::optional<BodyValidators> WebTransfer::WrittenBodyValidators() const {
    if (!_isWrittenBodyKnown.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    return _writtenBody;
}

// Feeds the first count bytes of the file into the digest through a read-only descriptor of its
// own, apart from the one open for appending. On false, _writeError or _damage holds the reason.
bool WebTransfer::HashKeptBytes(uint64_t count) {
    const int descriptor = ::open(_handler->Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        _writeError = "Cannot read the kept part: " + std::string(std::strerror(errno));
        return false;
    }
    std::vector<char> block(1 << 20);
    uint64_t left = count;
    while (left > 0) {
        // Reads at most one block of 1 MiB and no further than the kept length: 2.5 MiB take at
        // least three reads, the last of 0.5 MiB.
        const ssize_t got =
            ::read(descriptor, block.data(), std::min<uint64_t>(left, block.size()));
        // A signal interrupted the read before it got any data; trying again loses nothing.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 means the file ended early: the kept part is shorter than promised, which
        // is damage and not an I/O error. The message is built before close, which could change
        // errno.
        if (got <= 0) {
            if (got < 0) {
                _writeError = "Cannot read the kept part: " + std::string(std::strerror(errno));
            } else {
                _damage = "the kept part holds fewer than " + std::to_string(count) + " bytes";
            }
            ::close(descriptor);
            return false;
        }
        EVP_DigestUpdate(_digest, block.data(), static_cast<size_t>(got));
        left -= static_cast<uint64_t>(got);
    }
    ::close(descriptor);
    return true;
}

TransferOutcome WebTransfer::OutcomeOf(CURLcode result, long code, std::string* error) const {
    // Failures recorded by the callbacks go first. They make curl report a write error of its own,
    // which would otherwise hide the real reason and end as Cut.
    if (!_damage.empty()) {
        *error = "Damaged download: " + _damage;
        return TransferOutcome::Damaged;
    }
    if (!_writeError.empty()) {
        *error = "Cannot write the download: " + _writeError;
        return _writeOutcome;
    }
    if (result != CURLE_OK) {
        // The buffer holds the details of this transfer when curl wrote any; otherwise the general
        // text for the code has to do.
        const char* detail = _curlError[0] != '\0' ? _curlError : curl_easy_strerror(result);
        *error = "Curl error " + std::to_string(static_cast<int>(result)) + ": " + Trimmed(detail);
        return TransferOutcome::Cut;
    }
    // A plain GET gets the whole object only with a 200. Any other final answer (a 204, a 206
    // nobody asked for, a 3xx without a usable Location, a 4xx or 5xx) is not the file: were
    // its body moved into place, the next load would take it from the cache as a success.
    if (!IsFileUrl() && code == 304) {
        return TransferOutcome::NotModified;
    }
    if (!IsFileUrl() && code != 200 && !(code == 206 && _isContinuing)) {
        // The server's own status line, e.g. "HTTP/1.1 404 Not Found"; HTTP/2 sends no reason
        // phrase, so add the standard one.
        const std::string number = std::to_string(code);
        // In "HTTP/1.1 404 Not Found" the blank is at 8, the code follows it, and the length 22 is
        // more than 8 + 1 + 3 + 1 = 13, so the line is used as it is. "HTTP/2 404" has length 10,
        // not more than 11, so the text is built: "HTTP/2 404 Not Found".
        const size_t at = _statusLine.find(' ');
        if (at != std::string::npos && _statusLine.compare(at + 1, number.size(), number) == 0 &&
            _statusLine.size() > at + 1 + number.size() + 1) {
            *error = _statusLine;
        } else {
            const std::string version =
                at != std::string::npos ? _statusLine.substr(0, at) : "HTTP/1.1";
            *error = version + " " + number + " " + ReasonPhrase(code);
        }
        return TransferOutcome::HttpStatus;
    }
    return TransferOutcome::Completed;
}

void WebTransfer::Finish(CURLcode result) {
    // Without a body OnWrite is not called, so the file is settled here: an empty 200 still clears
    // a kept part, and a bare 416 still ends as damage. The return value can be ignored because
    // OutcomeOf reads the recorded reason.
    if (!_isBodyPrepared && result == CURLE_OK) {
        PrepareBody();  // an answer without a body
    }
    long code = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &code);
    std::string error;
    TransferOutcome outcome = OutcomeOf(result, code, &error);
    if (IsFileUrl() && outcome == TransferOutcome::Completed) {
        // curl reports 0 for a file read; a complete read counts as a 200.
        code = 200;
    }
    TransferOutcome closeOutcome = TransferOutcome::Completed;
    std::string closeError = CloseFile(&closeOutcome);
    // Closing can bring up a write failure that no earlier write showed. It matters only to a
    // transfer that went well so far; an earlier error keeps its own text.
    if (outcome == TransferOutcome::Completed && !closeError.empty()) {
        error = "Cannot write the download: " + closeError;
        outcome = closeOutcome;
    }
    // Only a body that arrived completely is measured. A cut one keeps its curl error instead of
    // being called damaged.
    if (outcome == TransferOutcome::Completed && (code == 200 || _isContinuing)) {
        outcome = CheckExpected(&error);
    }
    ReleaseHandle();
    Publish(code, outcome, std::move(error));
}

// Works at any stage: before Begin there is no handle or file to release, and a transfer that has
// ended keeps its result.
void WebTransfer::EndAborted() {
    if (IsDone()) {
        return;
    }
    ReleaseHandle();
    CloseFile();
    // Comes after the close, so the file is no longer open here when it is deleted. A transfer
    // that was never begun takes this path too, and a file already at that path goes with it.
    if (_handler && _handler->IsRemoveFileOnAbort()) {
        try {
            storage::FileSystem::Instance().Delete(_handler->Path());
        } catch (const std::exception&) {
            // The request still ends as aborted; the caller deletes its temporary file anyway.
        }
    }
    Publish(0, TransferOutcome::Aborted, std::string(AbortedErrorText));
}

// Returns the error text, empty when the close worked or no file was open. The outcome is changed
// only on failure, so the caller sets its default first. The file is let go either way, and a
// second call does nothing.
std::string WebTransfer::CloseFile(TransferOutcome* outcome) {
    if (!_file) {
        return {};
    }
    std::string failure;
    try {
        _file->Close();
    } catch (const std::exception& error) {
        failure = error.what();
        if (outcome != nullptr) {
            *outcome = OutcomeOfWriteFailure(error);
        }
    }
    _file.reset();
    return failure;
}

TransferOutcome WebTransfer::CheckExpected(std::string* error) {
    if (!_handler || !_handler->Expected().IsKnown()) {
        return TransferOutcome::Completed;
    }
    const ExpectedBody& expected = _handler->Expected();
    // The hash is finished before the size is compared, so BodySha256() has a value even when the
    // size is what differs. A digest can be finished just once.
    if (_digest != nullptr) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(_digest, digest, &length) == 1) {
            static constexpr char Hex[] = "0123456789abcdef";
            _bodySha256.reserve(length * 2);
            for (unsigned int i = 0; i < length; ++i) {
                // High half first, then the low half: the byte 0xa7 becomes "a7". The comparison
                // below is exact, so the expected hash has to be in lower case as well.
                _bodySha256 += Hex[digest[i] >> 4];
                _bodySha256 += Hex[digest[i] & 0x0f];
            }
        }
    }
    // The size goes first because byte counts say more about a short body than two different
    // hashes do.
    if (expected.size && *expected.size != _written) {
        *error = "Damaged download: expected " + std::to_string(*expected.size) +
                 " bytes, received " + std::to_string(_written);
        return TransferOutcome::Damaged;
    }
    if (!expected.sha256.empty() && expected.sha256 != _bodySha256) {
        *error = "Damaged download: expected sha256 " + expected.sha256 + ", received " +
                 (_bodySha256.empty() ? std::string("none") : _bodySha256);
        return TransferOutcome::Damaged;
    }
    return TransferOutcome::Completed;
}

// The handle has to be out of the client's multi handle by now, as curl requires before a cleanup.
// It goes before the header list because it still refers to it. The null values make a second call
// harmless.
void WebTransfer::ReleaseHandle() {
    if (_easy != nullptr) {
        curl_easy_cleanup(_easy);
        _easy = nullptr;
    }
    if (_headerList != nullptr) {
        curl_slist_free_all(_headerList);
        _headerList = nullptr;
    }
}

void WebTransfer::Publish(int64_t responseCode, TransferOutcome outcome, std::string error) {
    // Relaxed order is enough here: the release store of the done flag below makes the code, the
    // outcome and the error visible together. None of them may be written after that store.
    _responseCode.store(responseCode, std::memory_order_relaxed);
    _outcome = outcome;
    _error = std::move(error);
    {
        std::lock_guard lock(_doneMutex);
        _isDone.store(true, std::memory_order_release);
    }
    _doneSignal.notify_all();
    if (_onDone) {
        // Called outside the lock and after the flag is set, so a thread in WaitUntilDone may
        // return before the callback has finished. Moving it out leaves the member spent and frees
        // what the callback captured when this block ends.
        auto onDone = std::move(_onDone);
        onDone(TransferEnd{outcome, _bodySha256});
    }
}

}  // namespace platform::web
