#include "loaders/tessel_web_request_raw_loader.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

#include "engine/core/delay.h"
#include "engine/core/random.h"
#include "engine/core/worker_pool.h"
#include "loaders/file_extensions.h"
#include "platform/storage/file_lock.h"
#include "platform/storage/file_system.h"
#include "platform/storage/io_error.h"
#include "platform/web/download_handler_file.h"
#include "platform/web/web_request.h"

namespace loaders {

using engine::core::Task;
using platform::storage::FileSystem;
using platform::web::TransferOutcome;
using platform::web::WebRequest;

TesselWebRequestRawLoader::~TesselWebRequestRawLoader() {
    if (_webRequest) {
        _webRequest->Abort();
    }
}

std::string TesselWebRequestRawLoader::RandomFileName() {
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    engine::core::Random random;
    std::string name(12, '.');
    for (size_t i = 0; i < name.size(); ++i) {
        if (i != 8) {
            name[i] = Alphabet[random.Next(0, 32)];
        }
    }
    return name;
}

// Steps: 1. a target in place is the answer; 2-3. temporary path beside the target (the part of
// a resumable load), folder created; 4. temporary file made (a kept part is continued) and locked,
// transfer; 5. only a completed transfer is synced to the device, moved and followed by the
// placement's steps, in one worker job; 6. the result; 7. on every path out of 4-6 where it was
// not moved the temporary file is deleted in the background before Load ends, and only then
// unlocked, unless it is a part kept for a later attempt.
Task<LoadResult> TesselWebRequestRawLoader::Load(std::string urlToDownloadFrom,
                                                 std::filesystem::path filePathToWrite,
                                                 std::optional<Validators> revalidateWith,
                                                 platform::web::ExpectedBody expected,
                                                 std::optional<Resumable> resumable,
                                                 Placement placement) {
    auto& files = FileSystem::Instance();
    const bool isRevalidating = revalidateWith.has_value();
    if (!isRevalidating && files.Exists(filePathToWrite)) {
        co_return LoadResult{200, std::nullopt, urlToDownloadFrom};
    }
    const std::filesystem::path folder = filePathToWrite.parent_path();
    const std::filesystem::path temporary =
        resumable ? resumable->part : folder / (RandomFileName() + ".temp");
    files.CreateDirectory(folder);
    std::optional<platform::web::ResumePoint> resume;
    if (resumable) {
        resume.emplace();
        resume->ifRange = resumable->kept.IfRange();
        if (!resume->ifRange.empty() && files.Exists(temporary)) {
            resume->offset = files.FileSize(temporary);
        }
        if (resume->offset == 0 || (expected.size && resume->offset >= *expected.size)) {
            resume->offset = 0;  // nothing to continue: the part is made afresh below
        }
    }
    const uint64_t kept = resume ? resume->offset : 0;
    if (expected.size) {
        // Asked first, so a download that cannot fit fails before a byte is written instead
        // of filling the device and failing near its end.
        const uint64_t needed = *expected.size - std::min(kept, *expected.size);
        const uint64_t free = files.FreeSpace(folder);
        if (free < needed || free - needed < FreeSpaceMargin) {
            throw platform::storage::IOError(
                "Not enough free space for the download: " + std::to_string(needed) +
                    " bytes needed, " + std::to_string(free) + " free",
                ENOSPC, folder);
        }
    }

    auto self = _lifetime.Weak(this);
    _isBusy = true;
    LoadResult result{0, std::nullopt, urlToDownloadFrom};
    std::unique_ptr<platform::storage::FileLock> ownership;
    std::exception_ptr failure;
    bool isPartKept = false;
    bool isMoved = false;  // nothing is left at the temporary path to delete
    try {
        // The temporary file is made here, as attaching a file handler makes it, so a folder we
        // may not write into or a full device fails this call typed (NoAccess, DiskFull to the
        // file loaders) instead of coming back as the transfer's error text.
        if (kept == 0) {
            files.OpenForWrite(temporary)->Close();
        }
        // Held until the file is gone: the start-up sweep of leftovers never takes a live one.
        ownership = platform::storage::FileLock::Create(temporary);
        auto transfer = LoadInternal(
            urlToDownloadFrom, temporary, std::move(revalidateWith), std::move(expected), resume,
            resumable ? resumable->onBodyStarted : std::function<void(const Validators&)>());
        std::shared_ptr<WebRequest> request = co_await transfer;
        if (self) {
            result.ResponseValidators.etag = request->ResponseHeader("ETag");
            result.ResponseValidators.lastModified = request->ResponseHeader("Last-Modified");
            const std::string length = request->ResponseHeader("Content-Length");
            if (!length.empty() && length.find_first_not_of("0123456789") == std::string::npos &&
                length.size() < 19) {
                result.ResponseValidators.contentLength = std::stoll(length);
            }
        }
        result.Outcome = self ? request->Outcome() : TransferOutcome::Aborted;
        std::string error = self ? request->Error() : std::string(platform::web::AbortedErrorText);
        if (result.Outcome == TransferOutcome::Completed) {
            // One worker job puts the body in place and does what follows from it, so the
            // result comes back one frame after the transfer instead of one frame a step.
            result.BodySha256 = request->BodySha256();
            auto job = [temporary, filePathToWrite, isRevalidating, sha = result.BodySha256,
                        placement = std::move(placement)] {
                return Place(temporary, filePathToWrite, isRevalidating, sha, placement);
            };
            auto placing = engine::core::RunOnWorker(std::move(job));
            Placed placed = co_await placing;
            isMoved = true;
            result.PlacedBytes = placed.bytes;
            result.Body = std::move(placed.body);
        }
        result.ResponseCode = self ? static_cast<int32_t>(request->ResponseCode()) : 0;
        if (kept > 0 && result.ResponseCode == 206) {
            result.ResumedFrom = kept;
            result.ResponseCode = 200;
        }
        if (resume && result.Outcome != TransferOutcome::Completed) {
            isPartKept = KeepsPart(*request, result, resumable->kept, temporary);
        }
        if (!error.empty()) {
            result.Error = std::move(error);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    std::exception_ptr deletionFailure;
    if (!isPartKept && !isMoved) {
        auto deletion = FileExtensions::DeleteAsync(temporary);
        try {
            co_await deletion;
        } catch (...) {
            deletionFailure = std::current_exception();
        }
    }
    ownership.reset();
    if (self) {
        _isBusy = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (deletionFailure) {
        std::rethrow_exception(deletionFailure);
    }
    co_return result;
}

// On the device before it takes the target's name: after a power cut the cache must not hold an
// empty file that the next run takes as the download. A failed move leaves the temporary file
// for the caller to delete.
TesselWebRequestRawLoader::Placed TesselWebRequestRawLoader::Place(
    const std::filesystem::path& temporary, const std::filesystem::path& target, bool isReplacing,
    const std::string& sha256, const Placement& placement) {
    auto& files = FileSystem::Instance();
    files.Sync(temporary);
    if (isReplacing) {
        files.Replace(temporary, target);
    } else {
        files.Move(temporary, target);
    }
    Placed placed;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(target, error);
    if (!error) {
        placed.bytes = static_cast<uint64_t>(bytes);
        if (*placed.bytes <= placement.keepBodyUpTo) {
            try {
                placed.body = std::make_shared<const std::string>(files.ReadAllBytes(target));
            } catch (...) {
                // Only a shortcut for the reader, who meets the same fault and reports it.
            }
        }
    }
    if (placement.record) {
        placement.record(sha256);
    }
    return placed;
}

// A part is worth keeping when the transfer stopped on the way (cut, aborted, a server fault)
// and its bytes can be asked to be continued: they came with the answer's validators when its
// body went into the file, else they are the ones kept before.
bool TesselWebRequestRawLoader::KeepsPart(const WebRequest& request, LoadResult& result,
                                          const Validators& before,
                                          const std::filesystem::path& part) {
    const bool isStoppedOnTheWay =
        result.Outcome == TransferOutcome::Cut || result.Outcome == TransferOutcome::Aborted ||
        (result.Outcome == TransferOutcome::HttpStatus && result.ResponseCode >= 500);
    if (!isStoppedOnTheWay) {
        return false;
    }
    Validators validators = before;
    if (const auto written = request.WrittenBodyValidators()) {
        validators = Validators{written->etag, written->lastModified, std::nullopt};
    }
    auto& files = FileSystem::Instance();
    const uint64_t bytes = files.Exists(part) ? files.FileSize(part) : 0;
    if (bytes == 0 || validators.IfRange().empty()) {
        return false;
    }
    result.KeptPartBytes = bytes;
    result.KeptPartValidators = std::move(validators);
    return true;
}

// Polls once per frame until the request is done; the state is tested before each report, so a
// request that is already done raises no progress. On every path out the loader is idle again.
Task<std::shared_ptr<WebRequest>> TesselWebRequestRawLoader::LoadInternal(
    std::string urlToDownloadFrom, std::filesystem::path filePathToWrite,
    std::optional<Validators> conditional, platform::web::ExpectedBody expected,
    std::optional<platform::web::ResumePoint> resume,
    std::function<void(const Validators&)> onBodyStarted) {
    auto self = _lifetime.Weak(this);
    std::shared_ptr<WebRequest> request = WebRequest::Get(std::move(urlToDownloadFrom));
    _webRequest = request;
    std::exception_ptr failure;
    try {
        if (conditional && !conditional->etag.empty()) {
            request->SetRequestHeader("If-None-Match", conditional->etag);
        }
        if (conditional && !conditional->lastModified.empty()) {
            request->SetRequestHeader("If-Modified-Since", conditional->lastModified);
        }
        // A resumable body's part is the loader's to keep or delete.
        auto handler = std::make_shared<platform::web::DownloadHandlerFile>(
            std::move(filePathToWrite),
            resume ? platform::web::FileOnAbort::Keep : platform::web::FileOnAbort::Remove,
            std::move(expected));
        if (resume) {
            handler->SetResumable(std::move(*resume));
        }
        request->SetDownloadHandler(std::move(handler));
        const bool isResumed = resume.has_value();
        request->Send();
        bool isFirstPoll = true;
        while (!request->IsDone()) {
            // A fresh transfer starts at zero, however far the network thread got before this
            // first poll (a busy machine); a resumed one at what it kept.
            InvokeOnProgressUpdateIfProgressChanged(
                isFirstPoll && !isResumed ? 0.0f : request->DownloadProgress());
            isFirstPoll = false;
            if (onBodyStarted) {
                if (const auto written = request->WrittenBodyValidators()) {
                    auto report = std::exchange(onBodyStarted, nullptr);
                    report(Validators{written->etag, written->lastModified, std::nullopt});
                }
            }
            auto frame = engine::core::NextFrame();
            co_await frame;
            if (!self) {
                // The destructor aborted it; nothing of this loader may be touched now.
                co_return request;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    _webRequest.reset();
    _lastPercentShown = -1;
    if (failure) {
        // Dropping the last reference aborts a request still in flight (a progress handler
        // threw), and its download handler removes the partial file.
        request->Abort();
        std::rethrow_exception(failure);
    }
    co_return request;
}

void TesselWebRequestRawLoader::Cancel() {
    if (_webRequest) {
        _webRequest->Abort();
    }
}

void TesselWebRequestRawLoader::InvokeOnProgressUpdateIfProgressChanged(float downloadProgress) {
    const auto percent = static_cast<int32_t>(downloadProgress * 100.0f);
    if (percent == _lastPercentShown) {
        return;
    }
    OnProgressUpdate.Raise(percent);
    _lastPercentShown = percent;
}

}  // namespace loaders
