#include "bucket_builder.h"

#include "bucket_index_reader.h"
#include "content_checks.h"
#include "source_reader.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using bucket_writer::BucketWriter;
using bucket_writer::Precompress;

std::optional<std::vector<bucket_writer::BucketEntry>> BucketBuilder::Build(
    const fs::path& source, const fs::path& out, ProblemList& problems,
    bucket_writer::WriteCounts& counts) {
    const std::vector<SourceItem> items = SourceReader::Read(source, problems);
    if (!problems.IsEmpty()) {
        return std::nullopt;
    }
    BucketWriter writer(out);
    std::vector<bucket_writer::BucketEntry> entries;
    for (const SourceItem& item : items) {
        const bucket_writer::BucketEntry& entry = item.entry;
        writer.PutBytes(entry.nameKey, item.nameBytes, Precompress::Gzip);
        writer.PutBytes(entry.descriptionKey, item.descriptionBytes, Precompress::Gzip);
        writer.PutFile(entry.previewKey, item.preview);
        for (size_t i = 0; i < item.screenshots.size(); ++i) {
            writer.PutFile(entry.imageKeys[i], item.screenshots[i]);
        }
        writer.PutFile(entry.addonKey, item.itemFile);
        entries.push_back(entry);
    }
    writer.PutIndex(BucketIndexReader::IndexKey, entries, Precompress::Gzip);
    writer.RemoveStale(ContentChecks::Folder);
    counts = writer.Counts();
    return entries;
}

}  // namespace tools::bucket
