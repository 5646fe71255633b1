/*
 * Reads the whole source first, then writes each item's files, then the index that names them, and
 * lets the writer drop stale files last. That order matters: the index is put after the files it
 * points to, and old files go after the new index has replaced the one that named them. The hashes
 * stored in an entry are taken from the same source bytes and paths that are handed to the writer.
 */
#include "bucket_builder.h"

#include "bucket_index_reader.h"
#include "bucket_writer/sha256.h"
#include "content_checks.h"
#include "source_reader.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using bucket_writer::BucketWriter;
using bucket_writer::Precompress;
using bucket_writer::Sha256;

std::optional<std::vector<bucket_writer::BucketEntry>> BucketBuilder::Build(
    const fs::path& source, BucketWriter& writer, ProblemList& problems,
    const std::function<bool()>& afterIndex) {
    const std::vector<SourceItem> items = SourceReader::Read(source, problems);
    if (!problems.IsEmpty()) {
        return std::nullopt;
    }
    std::vector<bucket_writer::BucketEntry> entries;
    for (const SourceItem& item : items) {
        bucket_writer::BucketEntry entry = item.entry;
        entry.nameSha256 = Sha256::OfBytes(item.nameBytes);
        entry.descriptionSha256 = Sha256::OfBytes(item.descriptionBytes);
        entry.previewSha256 = Sha256::OfFile(item.preview);
        for (const fs::path& screenshot : item.screenshots) {
            // Pushed in screenshot order, so hash i belongs to imageKeys[i], the key under which
            // screenshots[i] is put below.
            entry.imageSha256s.push_back(Sha256::OfFile(screenshot));
        }
        writer.PutBytes(entry.nameKey, item.nameBytes, Precompress::Gzip);
        writer.PutBytes(entry.descriptionKey, item.descriptionBytes, Precompress::Gzip);
        writer.PutFile(entry.previewKey, item.preview);
        for (size_t i = 0; i < item.screenshots.size(); ++i) {
            writer.PutFile(entry.imageKeys[i], item.screenshots[i]);
        }
        writer.PutFile(entry.addonKey, item.itemFile);
        entries.push_back(std::move(entry));
    }
    writer.PutIndex(BucketIndexReader::IndexKey, entries, Precompress::Gzip);
    if (!afterIndex()) {
        return std::nullopt;
    }
    writer.RemoveStale(ContentChecks::Folder);
    return entries;
}

}  // namespace tools::bucket
