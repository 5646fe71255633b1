#pragma once

#include <stdexcept>
#include <string>

namespace catalogue {

// Why a catalogue index was not taken as signed by a configured key. Each is its own kind so
// that the caller can log it, report it once and tell a rollback from a forgery.
enum class IndexSignatureFault {
    Missing,             // no signature beside the index
    Malformed,           // not a signature in minisign's format (lengths, base64, algorithm)
    UnknownKeyId,        // signed by a key that is not configured
    BadSignature,        // the index's bytes are not the ones signed
    BadGlobalSignature,  // the trusted comment is not the one signed
    NoGeneration,        // the trusted comment carries no generation:N
    Rollback,            // an older generation than the cached index's
};

// "missing", "malformed", … for log lines and test names.
const char* IndexSignatureFaultName(IndexSignatureFault fault);

// A signature (or a public key) that does not pass; the message says what is wrong in words an
// author can act on, and the fault says which check failed.
class IndexSignatureError : public std::runtime_error {
public:
    IndexSignatureError(IndexSignatureFault fault, const std::string& message)
        : std::runtime_error(message), _fault(fault) {}

    IndexSignatureFault Fault() const { return _fault; }

private:
    IndexSignatureFault _fault;
};

}  // namespace catalogue
