/*
 * Puts files into a folder tree by key and afterwards clears out what was not put there. A put
 * resolves the key to a path, compares the content with what is already there, and only on a
 * difference fills a temporary file and renames it over the target. It then records the path
 * through Keep, changed or not. RemoveStale deletes the files under a folder whose paths are not
 * in that record, so it has to come after the puts of a run. One mutex guards the record, the
 * counts and the temporary number, while reading and writing files happens outside it.
 */
#include "bucket_writer/bucket_writer.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "bucket_writer/gzip.h"
#include "bucket_writer/index_json.h"
#include "loaders/key_path.h"

namespace tools::bucket_writer {

namespace fs = std::filesystem;

namespace {

// A missing file, a different size or a failed read counts as different, so the caller writes the
// file anew. Checking the size first spares reading a file that cannot match.
bool HasBytes(const fs::path& path, std::string_view bytes) {
    std::error_code code;
    if (!fs::is_regular_file(path, code) || fs::file_size(path, code) != bytes.size()) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string existing(bytes.size(), '\0');
    in.read(existing.data(), static_cast<std::streamsize>(existing.size()));
    return in && existing == bytes;
}

// Compares in blocks of 64 KiB, so large files need not fit in memory. A file that cannot be
// opened skips the loop without its end-of-file flag set and so counts as different.
bool HasSameContent(const fs::path& a, const fs::path& b) {
    std::error_code code;
    if (!fs::is_regular_file(a, code) || !fs::is_regular_file(b, code) ||
        fs::file_size(a, code) != fs::file_size(b, code)) {
        return false;
    }
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    std::vector<char> x(1 << 16);
    std::vector<char> y(1 << 16);
    // A read that comes up short sets the end-of-file flag and ends the loop: two equal files of
    // 65536 bytes take one full pass and then one that reads 0 bytes from each.
    while (first && second) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (first.gcount() != second.gcount() ||
            !std::equal(x.begin(), x.begin() + first.gcount(), y.begin())) {
            return false;
        }
    }
    return first.eof() && second.eof();
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error such as a full disk shows in the stream state tested
    // next; left to the destructor it would go unnoticed.
    out.close();
    if (!out) {
        std::error_code ignored;
        fs::remove(path, ignored);
        throw std::runtime_error("cannot write " + path.string());
    }
}

void MoveInPlace(const fs::path& temporary, const fs::path& path) {
    std::error_code code;
    fs::rename(temporary, path, code);
    if (code) {
        fs::remove(temporary, code);
        throw std::runtime_error("cannot put " + path.string() + " in place: " + code.message());
    }
}

}  // namespace

BucketWriter::BucketWriter(fs::path root) : _root(std::move(root)) {
    if (_root.empty()) {
        throw std::invalid_argument("no bucket folder");
    }
}

fs::path BucketWriter::PathOf(std::string_view key) const {
    return loaders::KeyPath::Resolve(_root, key);
}

// The gzip copy goes through this method again with the default of no precompression, which ends
// the recursion after one step. It is put even when the plain file is unchanged, so that the copy
// is recorded too and a missing one is made again.
void BucketWriter::PutBytes(std::string_view key, std::string_view bytes, Precompress precompress) {
    const fs::path path = PathOf(key);
    const bool isChanged = !HasBytes(path, bytes);
    if (isChanged) {
        fs::create_directories(path.parent_path());
        const fs::path temporary = FreshTemporary(path);
        WriteWhole(temporary, bytes);
        MoveInPlace(temporary, path);
    }
    Keep(path, isChanged);
    if (precompress == Precompress::Gzip) {
        PutBytes(std::string(key) + ".gz", Gzip::Compress(bytes));
    }
}

void BucketWriter::PutFile(std::string_view key, const fs::path& source) {
    const fs::path path = PathOf(key);
    const bool isChanged = !HasSameContent(source, path);
    if (isChanged) {
        fs::create_directories(path.parent_path());
        const fs::path temporary = FreshTemporary(path);
        std::error_code code;
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, code);
        if (code) {
            fs::remove(temporary, code);
            throw std::runtime_error("cannot copy " + source.string() + " to " + path.string());
        }
        MoveInPlace(temporary, path);
    }
    Keep(path, isChanged);
}

fs::path BucketWriter::TemporaryPathFor(std::string_view key) {
    const fs::path path = PathOf(key);
    fs::create_directories(path.parent_path());
    return FreshTemporary(path);
}

// After a normal return the temporary is gone: renamed over the key's file, or deleted when that
// file already holds the same content.
void BucketWriter::CommitTemporary(std::string_view key, const fs::path& temporary) {
    const fs::path path = PathOf(key);
    const bool isChanged = !HasSameContent(temporary, path);
    if (isChanged) {
        MoveInPlace(temporary, path);
    } else {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    Keep(path, isChanged);
}

void BucketWriter::PutIndex(std::string_view key, const std::vector<BucketEntry>& entries,
                            Precompress precompress) {
    PutBytes(key, IndexJson::Index(entries), precompress);
}

// An existing file counts as unchanged; without one, nothing is recorded or counted.
void BucketWriter::KeepExisting(std::string_view key) {
    const fs::path path = PathOf(key);
    std::error_code code;
    if (fs::is_regular_file(path, code)) {
        Keep(path, false);
    }
}

void BucketWriter::RemoveStale(std::string_view folder) {
    const fs::path top = PathOf(folder);
    std::error_code code;
    if (!fs::is_directory(top, code)) {
        return;
    }
    // Paths are collected before anything is removed, because deleting entries during a directory
    // walk leaves open what the iterator still visits.
    std::vector<fs::path> stale;
    // The walk lists a folder before its contents and leaves out the top folder itself, which
    // therefore stays even when it ends up empty.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else {
            const std::lock_guard lock(_mutex);
            // Keep stores normalized paths, so this side must be normalized as well for the
            // strings to match.
            if (!_kept.contains(entry.path().lexically_normal().string())) {
                stale.push_back(entry.path());
            }
        }
    }
    for (const fs::path& path : stale) {
        fs::remove(path);
    }
    // Deepest first, so a folder emptied by its children's removal goes too.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (fs::is_empty(*it, code)) {
            fs::remove(*it, code);
        }
    }
    const std::lock_guard lock(_mutex);
    _counts.removed += stale.size();
}

WriteCounts BucketWriter::Counts() const {
    const std::lock_guard lock(_mutex);
    return _counts;
}

// The first call for a path decides its count: a second put of the same key may rewrite the file
// but adds to neither number.
void BucketWriter::Keep(const fs::path& path, bool isWritten) {
    const std::lock_guard lock(_mutex);
    if (_kept.insert(path.lexically_normal().string()).second) {
        ++(isWritten ? _counts.written : _counts.unchanged);
    }
}

// The process id keeps two processes apart and the number keeps threads apart: in process 41 with
// number 7, icon.png gets .icon.tmp-41-7.png.
fs::path BucketWriter::FreshTemporary(const fs::path& path) {
    std::size_t number = 0;
    {
        const std::lock_guard lock(_mutex);
        number = ++_temporaryCount;
    }
    // The extension stays last, for encoders that choose the format by the file name.
    return path.parent_path() / ("." + path.stem().string() + ".tmp-" + std::to_string(getpid()) +
                                 "-" + std::to_string(number) + path.extension().string());
}

}  // namespace tools::bucket_writer
