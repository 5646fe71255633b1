#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "engine/core/task_completion_source.h"
#include "loaders/load_result.h"
#include "loaders/validators.h"
#include "platform/web/download_handler_file.h"
#include "platform/web/transfer_outcome.h"

namespace platform::web {
class WebRequest;
}

namespace loaders {

// What the worker that puts a completed body in place does next, in the same job: the caller's
// record of it (given the body's SHA-256, empty when none was checked; a throw fails the load as
// a failed move does, the body then standing in place) and, for a body of at most keepBodyUpTo
// bytes, its bytes in the result, so that its reader needs no second trip to a worker.
struct BodyPlacement {
    std::function<void(const std::string& sha256)> record;
    uint64_t keepBodyUpTo = 0;
};

// Transfers one address into one local file through the platform's web request and gives the
// raw outcome. The body goes to "<random 8.3 name>.temp" (a resumable load: its part) beside the
// target and is moved into place only when the transfer completed (synced to the device first, on
// a worker), so a partial or empty file never sits at the target; the temporary file stays locked
// while the transfer owns it (see TemporaryFileSweep). A target already in place is taken without
// any request. One transfer at a time: callers test IsLoading() first. Frame thread only; the
// request's progress is polled once per frame, while its end starts the placement off the frame
// thread at once and the result comes back in the frame after that. A cancel that comes after the
// answer but before its placement began leaves nothing in place and ends as aborted.
class TesselWebRequestRawLoader {
public:
    TesselWebRequestRawLoader() = default;
    // Aborts a transfer in flight; its Load() then ends as aborted.
    ~TesselWebRequestRawLoader();
    TesselWebRequestRawLoader(const TesselWebRequestRawLoader&) = delete;
    TesselWebRequestRawLoader& operator=(const TesselWebRequestRawLoader&) = delete;

    // Whole percent transferred, raised from the per-frame poll when it changes.
    engine::core::Event<int32_t> OnProgressUpdate;

    // Busy from the start of a transfer until its temporary file is gone, so no second transfer
    // (and no second start event above) can begin while the first one is still tidying up.
    bool IsLoading() const { return _webRequest != nullptr || _isBusy; }

    // filePathToWrite is absolute; its folder is created when missing. Transport failures, HTTP
    // error statuses and aborts come back in the result; a failure to create the folder or the
    // temporary file, an address the request refuses, a failed move or a failed deletion of the
    // temporary file is an exception (typed by the platform), after the temporary file has been
    // deleted.
    //
    // With `revalidateWith` the request is made even when the target is in place, carrying
    // If-None-Match / If-Modified-Since from the validators (none when they are empty): a 304
    // leaves the target untouched and ends with code 304 and outcome NotModified; a 200 puts
    // the new body in the target's place in one step (rename over it). With a known size, a file
    // system with less free room than the size and FreeSpaceMargin fails at once with a
    // StorageFull IOError, before any file is made; a body that differs from `expected` comes
    // back with the Damaged outcome and is not moved.
    //
    // With `resumable` the body goes to its part file instead of a random temporary one, and the
    // part outlives a transfer that was cut, aborted or answered with a server fault (5xx), as long
    // as the validators its bytes came with allow If-Range: the result then gives the bytes kept
    // and those validators. The next load with the same part and validators asks for the rest (a
    // 206 continues it, a 200 starts over; see DownloadHandlerFile). A part that cannot be
    // continued (no usable validators, as large as the expected size) is deleted first; every
    // other ending deletes it. A continuing 206 comes back as 200, the whole object being there.
    struct Resumable {
        std::filesystem::path part;
        Validators kept;  // what the part's bytes came with
        // Called from the poll once the answer's body starts going into the part, with the
        // validators its bytes now come with: a record of them made then outlives a run that
        // ends mid-transfer.
        std::function<void(const Validators&)> onBodyStarted;
    };
    // A completed body is synced, moved into place and followed by `placement`, all in one
    // worker job (see BodyPlacement).
    using Placement = BodyPlacement;
    engine::core::Task<LoadResult> Load(std::string urlToDownloadFrom,
                                        std::filesystem::path filePathToWrite,
                                        std::optional<Validators> revalidateWith = std::nullopt,
                                        platform::web::ExpectedBody expected = {},
                                        std::optional<Resumable> resumable = std::nullopt,
                                        Placement placement = {});

    // Room kept free beside a download of known size: the cache's own files and the system's.
    static constexpr uint64_t FreeSpaceMargin = 4u << 20;
    // Aborts the transfer in flight; nothing when idle.
    void Cancel();

    // One poll's progress (0..1): percent = progress × 100 in single precision, truncated; raised
    // only when it differs from the last percent of this transfer. Public for its tests.
    void InvokeOnProgressUpdateIfProgressChanged(float downloadProgress);

    // Eight characters of a–z and 0–5, a dot and three more, as the platform names temporary
    // files.
    static std::string RandomFileName();

private:
    struct Ending;
    engine::core::Task<std::shared_ptr<platform::web::WebRequest>> LoadInternal(
        std::string urlToDownloadFrom, std::filesystem::path filePathToWrite,
        std::optional<Validators> conditional, platform::web::ExpectedBody expected,
        std::optional<platform::web::ResumePoint> resume,
        std::function<void(const Validators&)> onBodyStarted, std::shared_ptr<Ending> ending,
        std::function<void(const platform::web::TransferEnd&)> onDone);
    // Ends in the next frame's drain, or earlier when `wake` is set meanwhile.
    static engine::core::Task<> WakeNextFrame(engine::core::TaskCompletionSource<> wake);

    struct Placed {
        std::optional<uint64_t> bytes;
        std::shared_ptr<const std::string> body;
    };
    // Worker: sync, move (or replace) and the placement's steps.
    static Placed Place(const std::filesystem::path& temporary, const std::filesystem::path& target,
                        bool isReplacing, const std::string& sha256, const Placement& placement);

    static bool KeepsPart(const platform::web::WebRequest& request, LoadResult& result,
                          const Validators& before, const std::filesystem::path& part);

    std::shared_ptr<platform::web::WebRequest> _webRequest;
    std::shared_ptr<Ending> _ending;  // of the transfer in flight
    int32_t _lastPercentShown = -1;
    bool _isBusy = false;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace loaders
