/*
 * Reads and writes minisign signature files and decides whether a catalogue index may be accepted
 * under the configured keys. Verification parses the file, finds the key by its id, checks the
 * signature over the index's hash, then the second signature over the trusted comment, and only
 * then reads the generation from that comment. The rollback rule is a separate step: the caller
 * passes it the generation that verification returned. Refusals are thrown as IndexSignatureError,
 * whose fault tells the cases apart; only the lookup of a cached generation turns them into an
 * empty result.
 */
#include "catalogue/index_signature.h"

#include <sodium.h>

#include <charconv>
#include <cstring>

#include "catalogue/index_signature_error.h"
#include "catalogue/minisign_encoding.h"

namespace catalogue {

namespace {

constexpr std::string_view PrehashedAlgorithm = "ED";
constexpr std::string_view LegacyAlgorithm = "Ed";
constexpr std::string_view UntrustedPrefix = "untrusted comment: ";
constexpr std::string_view TrustedPrefix = "trusted comment: ";
constexpr std::string_view GenerationField = "generation:";
// 2 + 8 + 64 = 74 bytes once decoded.
constexpr std::size_t SignatureLineBytes =
    PrehashedAlgorithm.size() + IndexPublicKey::KeyIdBytes + IndexSignature::SignatureBytes;

[[noreturn]] void Refuse(IndexSignatureFault fault, const std::string& reason) {
    throw IndexSignatureError(fault, reason);
}

[[noreturn]] void Malformed(const std::string& reason) {
    Refuse(IndexSignatureFault::Malformed, "malformed signature: " + reason);
}

// Moves `offset` past the line it returns, so successive calls walk down the file. The result is a
// view into `file`, and `what` only serves the error message.
std::string_view Line(std::string_view file, std::size_t& offset, const char* what) {
    const std::optional<std::string_view> line = MinisignEncoding::NextLine(file, offset);
    if (!line) {
        Malformed(std::string("the file ends before its ") + what);
    }
    return *line;
}

// Returns the comment without its prefix, still as a view into the line. The length limit applies
// to what follows the prefix, so exactly MaxCommentBytes bytes still pass.
std::string_view Comment(std::string_view line, std::string_view prefix, const char* what) {
    if (!line.starts_with(prefix)) {
        Malformed(std::string("the ") + what + " line does not start with \"" +
                  std::string(prefix) + "\"");
    }
    const std::string_view comment = line.substr(prefix.size());
    // minisign reads comments as C strings: a zero byte would end its comment but not ours.
    if (comment.find('\0') != std::string_view::npos) {
        Malformed(std::string("the ") + what + " holds a zero byte");
    }
    if (comment.size() > IndexSignature::MaxCommentBytes) {
        Malformed(std::string("the ") + what + " is longer than " +
                  std::to_string(IndexSignature::MaxCommentBytes) + " bytes");
    }
    return comment;
}

// Callers copy fixed sizes out of the result without checking again, so the length must match
// `bytes` exactly, not merely reach it.
std::string Decoded(std::string_view line, std::size_t bytes, const char* what) {
    const std::optional<std::string> decoded = MinisignEncoding::Decode(line);
    if (!decoded) {
        Malformed(std::string("the ") + what + " is not base64");
    }
    if (decoded->size() != bytes) {
        Malformed(std::string("the ") + what + " has " + std::to_string(decoded->size()) +
                  " bytes, not " + std::to_string(bytes));
    }
    return *decoded;
}

void ReadSignatureLine(std::string_view line, IndexSignature& signature) {
    const std::string bytes = Decoded(line, SignatureLineBytes, "signature line");
    // "Ed" and "ED" differ only in case. The legacy form gets its own test first so that the
    // message can say how to sign again; the general test below would refuse it too.
    if (bytes.starts_with(LegacyAlgorithm)) {
        Malformed(
            "the legacy algorithm \"Ed\" (not prehashed); sign with minisign 0.10 or later, "
            "or addon-bucket sign");
    }
    if (!bytes.starts_with(PrehashedAlgorithm)) {
        Malformed("the algorithm is not prehashed Ed25519 (\"ED\")");
    }
    // Bytes 2 to 9 are the key id and bytes 10 to 73 the signature, all inside the 74 that Decoded
    // has checked.
    std::memcpy(signature.keyId.data(), bytes.data() + PrehashedAlgorithm.size(),
                signature.keyId.size());
    std::memcpy(signature.signature.data(),
                bytes.data() + PrehashedAlgorithm.size() + signature.keyId.size(),
                signature.signature.size());
}

bool IsSeparator(char c) {
    return c == '\t' || c == ' ';
}

// libsodium is given no length for the signature or the key: `signature` must point to 64 readable
// bytes, and the key's array holds the 32 it reads. It returns 0 for a match.
bool Ed25519Verifies(const unsigned char* signature, const unsigned char* message,
                     std::size_t length, const IndexPublicKey& key) {
    return crypto_sign_verify_detached(signature, message, length, key.key.data()) == 0;
}

}  // namespace

IndexSignature IndexSignature::Parse(std::string_view file) {
    MinisignEncoding::EnsureSodium();
    // Checked before any line is read, so an oversized input costs no decoding. The limit is 2 *
    // 8192 + 1024 = 17408 bytes.
    if (file.size() > MaxFileBytes) {
        Malformed("the file is larger than " + std::to_string(MaxFileBytes) + " bytes");
    }
    IndexSignature signature;
    std::size_t offset = 0;
    // The four reads share `offset` and must stay in file order, each in its own statement.
    signature.untrustedComment =
        Comment(Line(file, offset, "untrusted comment"), UntrustedPrefix, "untrusted comment");
    ReadSignatureLine(Line(file, offset, "signature line"), signature);
    signature.trustedComment =
        Comment(Line(file, offset, "trusted comment"), TrustedPrefix, "trusted comment");
    const std::string global =
        Decoded(Line(file, offset, "comment signature"), SignatureBytes, "comment signature");
    std::memcpy(signature.globalSignature.data(), global.data(), SignatureBytes);
    // Empty lines at the end are accepted; the first line with content is refused.
    while (const std::optional<std::string_view> rest = MinisignEncoding::NextLine(file, offset)) {
        if (!rest->empty()) {
            Malformed("text after the comment signature");
        }
    }
    return signature;
}

// The stored comments lack their prefixes, so these are put back here, giving the four lines in
// the order Parse reads them.
std::string IndexSignature::ToText() const {
    std::string line(PrehashedAlgorithm);
    line.append(reinterpret_cast<const char*>(keyId.data()), keyId.size());
    line.append(reinterpret_cast<const char*>(signature.data()), signature.size());
    const std::string global(reinterpret_cast<const char*>(globalSignature.data()),
                             globalSignature.size());
    return std::string(UntrustedPrefix) + untrustedComment + "\n" + MinisignEncoding::Encode(line) +
           "\n" + std::string(TrustedPrefix) + trustedComment + "\n" +
           MinisignEncoding::Encode(global) + "\n";
}

std::optional<std::uint64_t> IndexSignature::GenerationOf(std::string_view trustedComment) {
    std::optional<std::uint64_t> generation;
    std::size_t start = 0;
    // The bound includes the size itself, so a comment that is empty or ends in a separator yields
    // one last empty field, which matches nothing. In "generation:7 timestamp:5" the first field
    // ends at 12, the next starts at 13 and ends at 24, and start = 25 stops the loop.
    while (start <= trustedComment.size()) {
        std::size_t end = start;
        while (end < trustedComment.size() && !IsSeparator(trustedComment[end])) {
            ++end;
        }
        const std::string_view field = trustedComment.substr(start, end - start);
        start = end + 1;
        if (!field.starts_with(GenerationField)) {
            continue;
        }
        // Two fields are refused even when their numbers agree, so the result never depends on
        // which one is read.
        if (generation) {
            Malformed("the trusted comment names a generation twice");
        }
        const std::string_view digits = field.substr(GenerationField.size());
        std::uint64_t value = 0;
        const auto [last, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is not a digit, so "12x" is caught by
        // `last`. A sign or a number above 18446744073709551615 is caught by `error`.
        if (digits.empty() || error != std::errc() || last != digits.data() + digits.size()) {
            Malformed("the generation \"" + std::string(digits.substr(0, 32)) +
                      "\" is not a whole number");
        }
        generation = value;
    }
    return generation;
}

std::uint64_t IndexSignature::Verify(std::string_view index,
                                     const std::optional<std::string_view>& signatureFile,
                                     std::span<const IndexPublicKey> keys) {
    if (!signatureFile) {
        Refuse(IndexSignatureFault::Missing, "the catalogue index has no signature");
    }
    const IndexSignature signature = Parse(*signatureFile);
    const IndexPublicKey* key = nullptr;
    // The id only selects a key and proves nothing by itself. The first key with this id is the
    // one used for both checks below.
    for (const IndexPublicKey& candidate : keys) {
        if (candidate.keyId == signature.keyId) {
            key = &candidate;
            break;
        }
    }
    if (key == nullptr) {
        // Filled in only to format the id for the message; its key bytes are never used.
        IndexPublicKey unknown;
        unknown.keyId = signature.keyId;
        Refuse(IndexSignatureFault::UnknownKeyId, "the catalogue index is signed by key " +
                                                      unknown.KeyIdText() +
                                                      ", which is not one of the configured keys");
    }
    const std::array<unsigned char, 64> hash = PrehashOf(index);
    if (!Ed25519Verifies(signature.signature.data(), hash.data(), hash.size(), *key)) {
        Refuse(IndexSignatureFault::BadSignature,
               "the signature does not match the catalogue index (key " + key->KeyIdText() + ")");
    }
    // The second signature covers the 64 signature bytes followed by the comment without its
    // prefix: "generation:7" makes 64 + 12 = 76 bytes. This ties the comment to this one
    // signature, so a comment taken from another file does not pass.
    std::string signedComment(reinterpret_cast<const char*>(signature.signature.data()),
                              signature.signature.size());
    signedComment += signature.trustedComment;
    if (!Ed25519Verifies(signature.globalSignature.data(),
                         reinterpret_cast<const unsigned char*>(signedComment.data()),
                         signedComment.size(), *key)) {
        Refuse(IndexSignatureFault::BadGlobalSignature,
               "the trusted comment of the signature is not the one signed (key " +
                   key->KeyIdText() + ")");
    }
    // Read only after the comment's own signature has passed; before that the number could be
    // anyone's.
    const std::optional<std::uint64_t> generation = GenerationOf(signature.trustedComment);
    if (!generation) {
        Refuse(IndexSignatureFault::NoGeneration,
               "the signature's trusted comment carries no generation:N, so a rollback could not "
               "be told; sign with addon-bucket sign, or minisign -t \"generation:N\"");
    }
    return *generation;
}

std::optional<std::uint64_t> IndexSignature::SignedGeneration(
    std::string_view signatureFile, std::span<const IndexPublicKey> keys) {
    // The catch covers both Parse and GenerationOf, so a malformed file and a malformed generation
    // both end as none. The signature over the index is not checked here, so a result says nothing
    // about the index's bytes.
    try {
        const IndexSignature signature = Parse(signatureFile);
        for (const IndexPublicKey& key : keys) {
            if (key.keyId != signature.keyId) {
                continue;
            }
            std::string signedComment(reinterpret_cast<const char*>(signature.signature.data()),
                                      signature.signature.size());
            signedComment += signature.trustedComment;
            if (!Ed25519Verifies(signature.globalSignature.data(),
                                 reinterpret_cast<const unsigned char*>(signedComment.data()),
                                 signedComment.size(), key)) {
                return std::nullopt;
            }
            return GenerationOf(signature.trustedComment);
        }
    } catch (const IndexSignatureError&) {
    }
    return std::nullopt;
}

void IndexSignature::CheckNotRolledBack(std::uint64_t generation,
                                        const std::optional<std::uint64_t>& cachedGeneration) {
    // With generation 5 cached, 4 is refused while 5 and 6 pass.
    if (cachedGeneration && generation < *cachedGeneration) {
        Refuse(IndexSignatureFault::Rollback,
               "the catalogue index is generation " + std::to_string(generation) +
                   ", older than the cached generation " + std::to_string(*cachedGeneration));
    }
}

std::array<unsigned char, 64> IndexSignature::PrehashOf(std::string_view message) {
    MinisignEncoding::EnsureSodium();
    std::array<unsigned char, 64> hash{};
    // The output length is an input to BLAKE2b, so 64 bytes must be asked for here; a shorter hash
    // is not a prefix of this one. The null key makes it the plain, unkeyed hash.
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       nullptr, 0);
    return hash;
}

}  // namespace catalogue
