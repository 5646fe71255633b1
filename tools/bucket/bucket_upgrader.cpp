/*
 * Rewrites a bucket's index with members computed from the files that the index names, in two
 * passes. The first reads the entries and has Complete fill in each one, collecting what is wrong
 * in the shared ProblemList. The second runs when that list is empty and hands the text files,
 * then the index, to a BucketWriter, so a problem in the last entry still leaves the bucket as it
 * was.
 */
#include "bucket_upgrader.h"

#include <fstream>
#include <iterator>

#include "bucket_index_reader.h"
#include "bucket_writer/sha256.h"
#include "content_checks.h"
#include "loaders/key_path.h"
#include "loaders/unsafe_key_error.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using bucket_writer::BucketEntry;
using bucket_writer::Precompress;

namespace {

// "v12/worlds/castle/…" is a world.
std::optional<std::string> KindOfKey(const std::string& key) {
    // For "v12/worlds/castle/a.zip" the slashes are at 3 and 10, the folder is "worlds" and the
    // kind "world". Without any slash, first + 1 wraps round to 0, a valid start, so both results
    // can be tested together.
    const size_t first = key.find('/');
    const size_t second = key.find('/', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return std::nullopt;
    }
    const std::string folder = key.substr(first + 1, second - first - 1);
    // The length test comes first because back() needs a non-empty string; it also keeps a bare
    // "s" from giving an empty kind.
    if (folder.size() < 2 || folder.back() != 's') {
        return std::nullopt;
    }
    const std::string kind = folder.substr(0, folder.size() - 1);
    return ContentChecks::IsKnownKind(kind) ? std::optional(kind) : std::nullopt;
}

// A file that cannot be opened gives an empty string, not an error, so callers check the file
// beforehand.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hash of a file that is there; none for one that is not (the check names it).
std::optional<std::string> HashOf(const fs::path& bucket, const std::string& key) {
    fs::path file;
    try {
        file = loaders::KeyPath::Resolve(bucket, key);
    } catch (const loaders::UnsafeKeyError&) {
        return std::nullopt;  // the key check names it
    }
    std::error_code code;
    if (!fs::is_regular_file(file, code)) {
        return std::nullopt;
    }
    return bucket_writer::Sha256::OfFile(file);
}

// Recomputed on every run, like AddonSha256, so that a changed file gets its new hash.
void AddFileHashes(BucketEntry& entry, const fs::path& bucket) {
    // A file that is gone clears the hash read from the old index, so no outdated value survives.
    entry.nameSha256 = HashOf(bucket, entry.nameKey);
    entry.descriptionSha256 = HashOf(bucket, entry.descriptionKey);
    entry.previewSha256 = HashOf(bucket, entry.previewKey);
    entry.imageSha256s.clear();
    for (const std::string& key : entry.imageKeys) {
        std::optional<std::string> sha256 = HashOf(bucket, key);
        if (!sha256) {
            entry.imageSha256s.clear();  // one per key, or none
            return;
        }
        entry.imageSha256s.push_back(std::move(*sha256));
    }
}

// True when this entry added no problem. The list may already hold those of earlier entries, hence
// the comparison of sizes.
bool Complete(BucketEntry& entry, const fs::path& bucket, const fs::path& index,
              ProblemList& problems) {
    const size_t before = problems.Problems().size();
    // The key is joined to the bucket's path only after this check has accepted it.
    if (ContentChecks::Key(entry.nameKey, index, "name file key", problems)) {
        if (auto names = ContentChecks::NameFile(bucket / entry.nameKey, problems)) {
            entry.names = std::move(*names);
        }
    }
    if (ContentChecks::Key(entry.addonKey, index, "item file key", problems)) {
        const fs::path file = bucket / entry.addonKey;
        std::error_code code;
        if (!fs::is_regular_file(file, code)) {
            problems.Add(file, "missing: the item file cannot be hashed");
        } else {
            std::uint64_t size = 0;
            entry.addonSha256 = bucket_writer::Sha256::OfFile(file, &size);
            entry.addonSize = size;
        }
    }
    ContentChecks::Key(entry.descriptionKey, index, "description key", problems);
    AddFileHashes(entry, bucket);
    // A kind from the index wins over the folder's. "v12/items/…" yields "item", which is no known
    // kind, so such an entry stays without one.
    if (!entry.kind) {
        entry.kind = KindOfKey(entry.addonKey);
    }
    return problems.Problems().size() == before;
}

}  // namespace

std::optional<size_t> BucketUpgrader::Upgrade(const fs::path& bucket, ProblemList& problems,
                                              bucket_writer::WriteCounts& counts) {
    std::optional<std::vector<BucketIndexReader::Entry>> read =
        BucketIndexReader::Read(bucket, problems);
    if (!read) {
        return std::nullopt;
    }
    std::vector<BucketEntry> entries;
    const fs::path index = bucket / BucketIndexReader::IndexKey;
    for (BucketIndexReader::Entry& entry : *read) {
        Complete(entry.entry, bucket, index, problems);
        entries.push_back(std::move(entry.entry));
    }
    // The whole list is tested, not single entries, so one bad entry stops the upgrade for all of
    // them.
    if (!problems.IsEmpty()) {
        return std::nullopt;
    }
    bucket_writer::BucketWriter writer(bucket);
    for (const BucketEntry& entry : entries) {
        // The bytes are those already at this key; putting them again is what asks for the gzip
        // copy.
        writer.PutBytes(entry.nameKey, ReadWhole(bucket / entry.nameKey), Precompress::Gzip);
        const fs::path description = bucket / entry.descriptionKey;
        std::error_code code;
        // Complete checks the description's key but does not require the file, so a missing one is
        // passed over here.
        if (fs::is_regular_file(description, code)) {
            writer.PutBytes(entry.descriptionKey, ReadWhole(description), Precompress::Gzip);
        }
    }
    writer.PutIndex(BucketIndexReader::IndexKey, entries, Precompress::Gzip);
    counts = writer.Counts();
    return entries.size();
}

}  // namespace tools::bucket
