#include "loaders/tessel_web_request_raw_loader.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/delay.h"
#include "engine/core/random.h"
#include "engine/core/service_slots.h"
#include "engine/core/synchronization_context.h"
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

namespace {

// The threads that place completed bodies, handed them by the thread that ends a transfer. The
// process's own, started with the first body: unlike the engine's worker pool they outlive every
// engine context, whose pool may already be gone when a transfer ends. While a run's app objects
// go (PlacementRun) they take no new body and the ones under way are waited for, so no placement
// uses the file system or the cache database as they are destroyed.
class PlacementThreads {
public:
    static PlacementThreads& Instance() {
        // Never destroyed: a transfer may end while the program exits.
        static PlacementThreads& threads = *new PlacementThreads();
        return threads;
    }

    // False when the run is closing: the caller places nothing.
    bool Enqueue(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            if (!_isOpen) {
                return false;
            }
            if (!_isStarted) {
                _isStarted = true;
                // Two, so that one slow sync does not hold back the next small body.
                for (int i = 0; i < 2; ++i) {
                    std::thread(&PlacementThreads::Work, this).detach();
                }
            }
            _jobs.push_back(std::move(job));
        }
        _hasWork.notify_one();
        return true;
    }

    void Open() {
        std::lock_guard lock(_mutex);
        _isOpen = true;
    }

    // Refuses new bodies, drops the queued ones (their loads are gone with the run) and waits
    // for those being placed.
    void CloseAndWait() {
        std::unique_lock lock(_mutex);
        _isOpen = false;
        _jobs.clear();
        _idle.wait(lock, [this] { return _running == 0; });
    }

private:
    void Work() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _hasWork.wait(lock, [this] { return !_jobs.empty(); });
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            ++_running;
            lock.unlock();
            job();          // catches its own failures
            job = nullptr;  // its captures go before the run may close
            lock.lock();
            --_running;
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    size_t _running = 0;
    bool _isStarted = false;
    bool _isOpen = true;
};

// One per app context, made with its first transfer (after the file system and the cache
// database it places into, so it goes before them): its end closes the placements.
struct PlacementRun {
    PlacementRun() { PlacementThreads::Instance().Open(); }
    ~PlacementRun() { PlacementThreads::Instance().CloseAndWait(); }
    PlacementRun(const PlacementRun&) = delete;
    PlacementRun& operator=(const PlacementRun&) = delete;
};

}  // namespace

// The end of one transfer, shared by the load on the frame thread, the thread that ends the
// transfer and the placement thread. The first to claim it decides: the transfer's end, to place
// the body (on a placement thread at once, not at the next frame's poll), or a cancel, so that
// nothing is placed. The load's wait ends once the transfer has ended and any placement has
// finished, in the next drain of the frame queue.
struct TesselWebRequestRawLoader::Ending {
    std::mutex mutex;
    bool isClaimed = false;
    bool isEnded = false;
    bool isPlaced = false;
    Placed placed;
    std::exception_ptr failure;  // of the placement
    std::optional<engine::core::TaskCompletionSource<>> wake;

    bool Claim() {
        std::lock_guard lock(mutex);
        return !std::exchange(isClaimed, true);
    }
    // The wait for the end; none when it has come.
    std::optional<engine::core::TaskCompletionSource<>> Wait() {
        std::lock_guard lock(mutex);
        if (isEnded) {
            return std::nullopt;
        }
        wake.emplace();
        return wake;
    }
    // Any thread. The waiting load goes on in the frame queue's next drain, never inside this
    // call: the end may come inside a call of the request's (an abort).
    void End() {
        std::optional<engine::core::TaskCompletionSource<>> waiting;
        {
            std::lock_guard lock(mutex);
            isEnded = true;
            waiting = std::exchange(wake, std::nullopt);
        }
        if (waiting) {
            engine::core::SynchronizationContext::FrameThread().Post(
                [waiting = std::move(*waiting)]() mutable { waiting.TrySetResult(); });
        }
    }
};

TesselWebRequestRawLoader::~TesselWebRequestRawLoader() {
    Cancel();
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
// placement's steps, in one job on a placement thread; 6. the result; 7. on every path out of 4-6
// where it was not moved the temporary file is deleted in the background before Load ends, and only
// then unlocked, unless it is a part kept for a later attempt.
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
        // A completed body is placed by one job started by the transfer's end, so its
        // result comes back in the next frame, not one frame a step.
        auto ending = std::make_shared<Ending>();
        engine::core::ServiceSlots::App().Get<PlacementRun>();
        auto onDone = [ending, temporary, filePathToWrite, isRevalidating,
                       placement = std::move(placement)](const platform::web::TransferEnd& end) {
            if (end.outcome != TransferOutcome::Completed || !ending->Claim()) {
                ending->End();
                return;
            }
            const bool isQueued = PlacementThreads::Instance().Enqueue(
                [ending, temporary, filePathToWrite, isRevalidating, placement,
                 sha = end.bodySha256] {
                    Placed placed;
                    std::exception_ptr failure;
                    try {
                        placed = Place(temporary, filePathToWrite, isRevalidating, sha, placement);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    {
                        std::lock_guard lock(ending->mutex);
                        ending->isPlaced = !failure;
                        ending->placed = std::move(placed);
                        ending->failure = failure;
                    }
                    ending->End();
                });
            if (!isQueued) {
                // The run is closing: nothing is placed, and the temporary file is swept later.
                ending->End();
            }
        };
        auto transfer = LoadInternal(
            urlToDownloadFrom, temporary, std::move(revalidateWith), std::move(expected), resume,
            resumable ? resumable->onBodyStarted : std::function<void(const Validators&)>(), ending,
            std::move(onDone));
        std::shared_ptr<WebRequest> request = co_await transfer;
        // The wait above saw the end under the lock, after the placement's last write.
        isMoved = ending->isPlaced;  // whatever is reported, nothing is left to delete
        if (ending->failure) {
            std::rethrow_exception(ending->failure);
        }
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
        const bool isCancelledFirst =
            result.Outcome == TransferOutcome::Completed && !ending->isPlaced;
        if (isCancelledFirst) {
            // A cancel came between the transfer's end and its placement: nothing was placed.
            result.Outcome = TransferOutcome::Aborted;
            error = std::string(platform::web::AbortedErrorText);
        } else if (result.Outcome == TransferOutcome::Completed) {
            result.BodySha256 = request->BodySha256();
            result.PlacedBytes = ending->placed.bytes;
            result.Body = std::move(ending->placed.body);
        }
        result.ResponseCode =
            self && !isCancelledFirst ? static_cast<int32_t>(request->ResponseCode()) : 0;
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

// Polls once per frame for progress until the transfer has ended and a completed body has been
// placed (see Ending); the state is tested before each report, so a request that is already done
// raises no progress. On every path out the loader is idle again, and the thread that ended the
// transfer is done with it.
Task<std::shared_ptr<WebRequest>> TesselWebRequestRawLoader::LoadInternal(
    std::string urlToDownloadFrom, std::filesystem::path filePathToWrite,
    std::optional<Validators> conditional, platform::web::ExpectedBody expected,
    std::optional<platform::web::ResumePoint> resume,
    std::function<void(const Validators&)> onBodyStarted, std::shared_ptr<Ending> ending,
    std::function<void(const platform::web::TransferEnd&)> onDone) {
    auto self = _lifetime.Weak(this);
    std::shared_ptr<WebRequest> request = WebRequest::Get(std::move(urlToDownloadFrom));
    _webRequest = request;
    _ending = ending;
    // First, so that a request ended by the abort below tells its end too.
    request->SetOnDone(std::move(onDone));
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
        while (auto wake = ending->Wait()) {
            // After the destructor (which aborted it) nothing of this loader may be touched.
            if (self && !request->IsDone()) {
                // A fresh transfer starts at zero, however far the network thread got before
                // this first poll (a busy machine); a resumed one at what it kept.
                InvokeOnProgressUpdateIfProgressChanged(
                    isFirstPoll && !isResumed ? 0.0f : request->DownloadProgress());
                isFirstPoll = false;
                if (onBodyStarted) {
                    if (const auto written = request->WrittenBodyValidators()) {
                        auto report = std::exchange(onBodyStarted, nullptr);
                        report(Validators{written->etag, written->lastModified, std::nullopt});
                    }
                }
            }
            auto woken = WakeNextFrame(std::move(*wake));
            co_await woken;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A progress handler threw (or the request refused a header): the request ends aborted,
        // its download handler removing the partial file, and nothing is placed.
        ending->Claim();
        request->Abort();
        while (auto wake = ending->Wait()) {
            auto woken = WakeNextFrame(std::move(*wake));
            co_await woken;
        }
    }
    if (self) {
        _webRequest.reset();
        _ending.reset();
        _lastPercentShown = -1;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return request;
}

Task<> TesselWebRequestRawLoader::WakeNextFrame(engine::core::TaskCompletionSource<> wake) {
    auto& clock = engine::core::Clock::Instance();
    engine::core::SynchronizationContext::FrameThread().Timers().AddAtFrame(
        clock.FrameCount() + 1, [wake]() mutable { wake.TrySetResult(); });
    return wake.Task();
}

void TesselWebRequestRawLoader::Cancel() {
    if (_webRequest) {
        // Before the abort: a body that has arrived but is not placed yet is then not placed.
        if (_ending) {
            _ending->Claim();
        }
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
