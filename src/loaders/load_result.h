#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "loaders/load_status.h"
#include "loaders/validators.h"
#include "platform/web/transfer_outcome.h"

namespace loaders {

// The raw outcome of one transfer, as the raw loader saw it.
struct LoadResult {
    // 200 also when the target was already in place and nothing was requested; 0 when no
    // response arrived (aborted, transport failure).
    int32_t ResponseCode = 0;
    // The transfer's error text; none or empty when it reported none.
    std::optional<std::string> Error;
    // The address that was requested (not the local path).
    std::string UrlToFile;
    // How the web layer saw the transfer end; the rules below decide by it, never by Error.
    platform::web::TransferOutcome Outcome = platform::web::TransferOutcome::Completed;
    // The answer's ETag, Last-Modified and Content-Length (empty when nothing was requested).
    Validators ResponseValidators;
    // The SHA-256 of the body moved into place, when one was expected and checked; else empty.
    std::string BodySha256;
    // The size of the file a completed transfer put in place (none when it put nothing in
    // place or could not tell), and its bytes when the caller asked for a body that small (see
    // TesselWebRequestRawLoader::Placement).
    std::optional<uint64_t> PlacedBytes;
    std::shared_ptr<const std::string> Body;
    // A resumable transfer: the bytes it continued from (0 when it started at the beginning),
    // and the bytes kept in its part for a later attempt with the validators they came with (0
    // when none are kept: the part is gone).
    uint64_t ResumedFrom = 0;
    uint64_t KeptPartBytes = 0;
    Validators KeptPartValidators;

    // First rule that applies:
    //   200                                      -> Success, whatever Error holds
    //   304 (NotModified)                        -> Success: the cached file stands
    //   0 and the transfer was aborted           -> Cancel
    //   403, 500, 502                            -> InternalError, with the error entry below
    //                                               and no report
    //   anything else                            -> ConnectionError, with an error entry
    //     "<code> <error> <url>" in the log and an unhandled-exception report "<code> <error>"
    // Logged addresses lose any "user:password@".
    LoadStatus ToLoadResult() const;
    // The error entry's text: "<code> <error> <address without credentials>".
    std::string LogText() const;

    // The outcome, validators aside: they describe the object, not how the load ended.
    bool operator==(const LoadResult& other) const {
        return ResponseCode == other.ResponseCode && Error == other.Error &&
               UrlToFile == other.UrlToFile && Outcome == other.Outcome;
    }
};

}  // namespace loaders
