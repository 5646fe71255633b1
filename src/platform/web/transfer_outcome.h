#pragma once

#include <string>
#include <string_view>

namespace platform::web {

// How a transfer ended, as the web layer saw it, beside its error text. Code that acts on a
// failure switches on this; the error text is for people (the log, the reports).
enum class TransferOutcome {
    Pending,      // not done yet
    Completed,    // the whole body arrived and was written (an empty error text)
    Aborted,      // Abort() ended it, or the client had shut down; response code 0
    Cut,          // the transport failed: no connection, a reset, a time-out, a bad answer
    Refused,      // this side would not or could not do it: a local folder named by a file://
                  // address, a body that could not be written for any reason but a full device
    HttpStatus,   // the server answered with a status other than 200
    DiskFull,     // the body could not be written because the storage device is full
    NotModified,  // a conditional request answered 304: no body, the caller's copy stands
    Damaged,      // the whole body arrived, but its size or SHA-256 is not the expected one
};

// What the thread that ends a transfer tells of its end: the outcome and, for a checked body,
// its SHA-256 (lower-case hex; empty otherwise).
struct TransferEnd {
    TransferOutcome outcome = TransferOutcome::Pending;
    std::string bodySha256;
};

// The error text of an aborted transfer. The loaders' callers compare it; it is made here only.
constexpr std::string_view AbortedErrorText = "Request aborted";

constexpr std::string_view ToString(TransferOutcome outcome) {
    switch (outcome) {
        case TransferOutcome::Pending:
            return "Pending";
        case TransferOutcome::Completed:
            return "Completed";
        case TransferOutcome::Aborted:
            return "Aborted";
        case TransferOutcome::Cut:
            return "Cut";
        case TransferOutcome::Refused:
            return "Refused";
        case TransferOutcome::HttpStatus:
            return "HttpStatus";
        case TransferOutcome::DiskFull:
            return "DiskFull";
        case TransferOutcome::NotModified:
            return "NotModified";
        case TransferOutcome::Damaged:
            return "Damaged";
    }
    return "Unknown";
}

}  // namespace platform::web
