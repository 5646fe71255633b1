#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bucket_writer/bucket_entry.h"

namespace tools::bucket {

// One item of a source tree, read and checked: where its files are, the bytes of its text
// files, and its index entry with the keys it gets in the bucket.
struct SourceItem {
    std::filesystem::path folder;
    std::string nameBytes;
    std::string descriptionBytes;
    std::filesystem::path preview;
    std::vector<std::filesystem::path> screenshots;
    std::filesystem::path itemFile;
    bucket_writer::BucketEntry entry;
};

}  // namespace tools::bucket
