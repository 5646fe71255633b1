// A signature file and a public key are outside input: any bytes must give a signature, a key
// or an IndexSignatureError, and never a generation from a signature that does not verify.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/index_public_key.h"
#include "catalogue/index_signature.h"
#include "catalogue/index_signature_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const catalogue::IndexSignature signature = catalogue::IndexSignature::Parse(text);
        // What was parsed writes back to a file that parses to the same parts.
        const catalogue::IndexSignature again =
            catalogue::IndexSignature::Parse(signature.ToText());
        if (again.keyId != signature.keyId || again.signature != signature.signature ||
            again.trustedComment != signature.trustedComment) {
            __builtin_trap();
        }
        // No key of the fuzzer's can have made it.
        catalogue::IndexPublicKey key;
        key.keyId = signature.keyId;
        catalogue::IndexSignature::Verify("[]", text, std::span(&key, 1));
        __builtin_trap();
    } catch (const catalogue::IndexSignatureError&) {
    }
    try {
        catalogue::IndexPublicKey::Parse(text);
    } catch (const catalogue::IndexSignatureError&) {
    }
    return 0;
}
