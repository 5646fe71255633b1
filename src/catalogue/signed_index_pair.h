#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/index_public_key.h"

namespace catalogue {

// The catalogue index and its minisign signature, kept side by side: "<index>" and
// "<index>.minisig", on the server and in the cache alike. File work only; safe on a worker.
struct SignedIndexPair {
    static constexpr std::string_view SignatureSuffix = ".minisig";

    static std::string SignatureKeyOf(std::string_view indexKey);
    static std::filesystem::path SignaturePathOf(const std::filesystem::path& index);
    // Where a fetched pair waits for its check: "<index>.new" and "<index>.minisig.new".
    static std::filesystem::path FreshPathOf(const std::filesystem::path& path);

    // The generation that the signature file carries when one of the keys signed its trusted
    // comment; none when there is no such file or it does not pass. The index beside it need
    // not match: a cache that a stop left half-replaced still tells how new it was.
    static std::optional<std::uint64_t> TrustedGeneration(const std::filesystem::path& signature,
                                                          std::span<const IndexPublicKey> keys);

    // Checks the index's exact bytes against the signature file (Missing when there is none)
    // and the rollback rule against `cachedGeneration`, and returns the signed generation.
    // Throws IndexSignatureError, or the file system's errors.
    static std::uint64_t Check(const std::filesystem::path& index,
                               const std::filesystem::path& signature,
                               std::span<const IndexPublicKey> keys,
                               const std::optional<std::uint64_t>& cachedGeneration);

    // Puts a checked pair in place of the cached one, the index first and its signature last.
    // A stop between the two renames leaves the new index beside the old signature: the next
    // start's check refuses that pair and fetches it again instead of trusting it.
    static void PutInPlace(const std::filesystem::path& freshIndex,
                           const std::filesystem::path& freshSignature,
                           const std::filesystem::path& index);

    // A start trusts a cached pair that was checked as it is now, instead of hashing tens of
    // megabytes again before the parse: after every check that passes, the size and the change
    // time of both files go to a hidden record beside the index. Any write to either file (a
    // new pair renamed in, a stop between the renames, a download by an unsigned run) changes
    // them, and the pair is then checked whole again. The signature's comment is still checked
    // with the configured keys, so a key dropped from them is not trusted on the record.
    static std::filesystem::path CheckedRecordPathOf(const std::filesystem::path& index);
    // A record that cannot be written is logged and left out (the next check is a whole one).
    static void RecordChecked(const std::filesystem::path& index);
    static bool IsRecordedChecked(const std::filesystem::path& index);

    // Removes the fetched files that wait for their check (none is fine).
    static void DropFresh(const std::filesystem::path& index);
};

}  // namespace catalogue
