/*
 * Maps each signature fault to a fixed lowercase phrase; the strings are literals, so the pointer
 * stays valid and must not be freed.
 */
#include "catalogue/index_signature_error.h"

namespace catalogue {

const char* IndexSignatureFaultName(IndexSignatureFault fault) {
    switch (fault) {
        case IndexSignatureFault::Missing:
            return "missing";
        case IndexSignatureFault::Malformed:
            return "malformed";
        case IndexSignatureFault::UnknownKeyId:
            return "unknown key id";
        case IndexSignatureFault::BadSignature:
            return "bad signature";
        case IndexSignatureFault::BadGlobalSignature:
            return "bad comment signature";
        case IndexSignatureFault::NoGeneration:
            return "no generation";
        case IndexSignatureFault::Rollback:
            return "rollback";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

}  // namespace catalogue
