#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bucket_writer/bucket_entry.h"

namespace tools::bucket_writer {

struct WriteCounts {
    std::size_t written = 0;
    std::size_t unchanged = 0;
    std::size_t removed = 0;
};

// Whether a text file also gets a gzip copy beside it (key + ".gz"), for a CDN that serves
// precompressed files.
enum class Precompress { None, Gzip };

// Writes the files of a bucket under its root folder, each at the path of its key. A file is
// written only when its bytes differ from the file already there, through a temporary file in
// the same folder and a rename: a reader never sees half a file, and a bucket synced by content
// or time stamp (rclone, s3cmd sync) uploads only what changed. Every key goes through the app's
// own key check first, so nothing is written that the app would refuse to fetch.
// Safe to call from several threads at once for different keys.
class BucketWriter {
public:
    explicit BucketWriter(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // root / key; UnsafeKeyError when the app would refuse the key.
    std::filesystem::path PathOf(std::string_view key) const;

    void PutBytes(std::string_view key, std::string_view bytes,
                  Precompress precompress = Precompress::None);
    // Copies a file into the bucket (compared by content first).
    void PutFile(std::string_view key, const std::filesystem::path& source);
    // For a writer that can only write to a path (a picture encoder): a fresh temporary path
    // beside the key's file, and the call that puts what was written there in place.
    std::filesystem::path TemporaryPathFor(std::string_view key);
    void CommitTemporary(std::string_view key, const std::filesystem::path& temporary);

    // The catalogue index at `key`, with its gzip copy when asked for.
    void PutIndex(std::string_view key, const std::vector<BucketEntry>& entries,
                  Precompress precompress);

    // Keeps the file at `key` as it is, when there is one, so that RemoveStale leaves it (the
    // index's signature, which a build without the signing key must not lose).
    void KeepExisting(std::string_view key);

    // Removes every file below root / folder that this writer did not put (keys that left the
    // catalogue, their gzip copies, leftovers of an interrupted run) and the folders left empty.
    void RemoveStale(std::string_view folder);

    WriteCounts Counts() const;

private:
    void Keep(const std::filesystem::path& path, bool isWritten);
    std::filesystem::path FreshTemporary(const std::filesystem::path& path);

    std::filesystem::path _root;
    mutable std::mutex _mutex;
    std::set<std::string> _kept;
    WriteCounts _counts;
    std::size_t _temporaryCount = 0;
};

}  // namespace tools::bucket_writer
