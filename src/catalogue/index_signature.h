#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/index_public_key.h"

namespace catalogue {

// A minisign signature file ("objectsList.json.minisig") and its check against the index's
// exact bytes. The file is four lines:
//
//   untrusted comment: <anything>
//   base64("ED" + key id (8) + Ed25519 signature (64) of BLAKE2b-512(index))
//   trusted comment: generation:N<TAB>timestamp:T ...
//   base64(Ed25519 signature (64) of the signature (64) + the trusted comment's bytes)
//
// Only the prehashed "ED" form is taken: the legacy "Ed" form signs the whole file instead of
// its hash and is refused as a wrong algorithm, so one form is checked and one is tested.
// Verifying is a pure function of its inputs, safe on any thread.
struct IndexSignature {
    static constexpr std::size_t SignatureBytes = 64;
    // minisign's own limits on its comment lines.
    static constexpr std::size_t MaxCommentBytes = 8192;
    // More than any well-formed signature file: four lines with comments at their limits.
    static constexpr std::size_t MaxFileBytes = 2 * MaxCommentBytes + 1024;

    std::string untrustedComment;
    std::array<unsigned char, IndexPublicKey::KeyIdBytes> keyId{};
    std::array<unsigned char, SignatureBytes> signature{};
    std::string trustedComment;
    std::array<unsigned char, SignatureBytes> globalSignature{};

    // Throws IndexSignatureError (Malformed) naming the line and what is wrong.
    static IndexSignature Parse(std::string_view file);

    // The file text, as minisign writes it.
    std::string ToText() const;

    // The catalogue's generation from the trusted comment: its one "generation:N" field (fields
    // are separated by tabs or spaces). None when there is no such field; throws
    // IndexSignatureError (Malformed) for two of them or one that is not a whole number.
    static std::optional<std::uint64_t> GenerationOf(std::string_view trustedComment);

    // Checks `signatureFile` (none: there was no signature) against the index's exact bytes
    // with the configured keys, and returns the signed generation. Throws IndexSignatureError:
    // Missing, Malformed, UnknownKeyId, BadSignature, BadGlobalSignature, or NoGeneration (a
    // catalogue with keys configured must carry one, or rollbacks could not be told).
    static std::uint64_t Verify(std::string_view index,
                                const std::optional<std::string_view>& signatureFile,
                                std::span<const IndexPublicKey> keys);

    // The generation of a signature file whose trusted comment one of the keys signed, without
    // the index it belongs to: how new a cached catalogue was even when the index beside the
    // signature no longer matches it. None for a file that does not parse, an unknown key, a
    // comment that is not the signed one, or no generation.
    static std::optional<std::uint64_t> SignedGeneration(std::string_view signatureFile,
                                                         std::span<const IndexPublicKey> keys);

    // The rollback rule: a verified index replaces the cached one only when its generation is
    // not lower (an equal one is the same catalogue fetched again, or re-signed without
    // change). Without a cached generation anything is taken. Throws IndexSignatureError
    // (Rollback).
    static void CheckNotRolledBack(std::uint64_t generation,
                                   const std::optional<std::uint64_t>& cachedGeneration);

    // BLAKE2b-512 of the message: what the "ED" form signs.
    static std::array<unsigned char, 64> PrehashOf(std::string_view message);
};

}  // namespace catalogue
