#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bucket_writer/bucket_entry.h"
#include "bucket_writer/bucket_writer.h"
#include "content_kind.h"
#include "language.h"

namespace tools::make_sample_bucket {

struct SampleBucketOptions {
    std::filesystem::path outDir;
    int itemCount = 64;
    std::uint64_t seed = 12;
    // The small set packaged with the app: the index at the root of outDir, small pictures.
    bool isPackaged = false;
    // A source tree for addon-bucket build instead of a bucket: outDir/<slug>/ holds name.json,
    // description.json, preview.png, screenshots/<n>.jpg, item.json and the item's file.
    bool isSourceTree = false;
    int threadCount = 0;  // 0: one per hardware thread
};

// One planned item: what it is called, what it says, and the keys of its files.
struct SampleItem {
    int index = 0;
    ContentKind kind = ContentKind::Addon;
    LocalizedText name;
    LocalizedText description;
    std::string versions;
    std::string nameKey;
    std::string descriptionKey;
    std::string previewKey;
    std::vector<std::string> screenshotKeys;
    std::string archiveKey;
};

struct SampleBucketSummary {
    std::vector<SampleItem> items;
    std::uintmax_t totalBytes = 0;
    bucket_writer::WriteCounts counts;
};

// Writes a sample content bucket through the author's tool's bucket writer: per item a name
// file, a description file (each with a gzip copy), a preview, the screenshots and the
// downloadable archive, then the catalogue index with its optional members. Files whose bytes
// are already there are left alone; files below outDir/v12 that the bucket no longer names are
// removed. The packaged set has its index at outDir/objectsList.json and no gzip copies;
// nothing else in outDir is touched.
//
// As a source tree, the same items are written in the folders addon-bucket build reads, with no
// index; nothing else in outDir is touched.
//
// Items for the edge cases, so that every road of the app has content: item 0 has a description
// long enough to be split, item 1 has no screenshots, item 2 has an empty versions text.
class SampleBucketWriter {
public:
    static constexpr const char* kFolder = "v12";
    static constexpr int kMaxItems = 100000;

    explicit SampleBucketWriter(SampleBucketOptions options);

    // Throws runtime_error (with the path) when a file cannot be written.
    SampleBucketSummary Write() const;

    std::vector<SampleItem> Plan() const;

private:
    bucket_writer::BucketEntry WriteItem(bucket_writer::BucketWriter& writer,
                                         const SampleItem& item) const;

    SampleBucketOptions _options;
};

}  // namespace tools::make_sample_bucket
