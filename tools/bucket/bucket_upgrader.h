#pragma once

#include <filesystem>

#include "bucket_writer/bucket_writer.h"
#include "problem_list.h"

namespace tools::bucket {

// Adds the optional members to a bucket in the first index format: "Names" from each name
// file, "AddonSize" and "AddonSha256" from each item file, "Kind" from the key's folder when it
// is one of addons/, worlds/, skins/, shaders/ (a Kind or Updated already there is kept), and
// gzip copies of the index and the text files. Keys and item files stay as they are; nothing
// is removed. With any problem nothing is written.
class BucketUpgrader {
public:
    // The number of entries, or none after a problem.
    static std::optional<size_t> Upgrade(const std::filesystem::path& bucket, ProblemList& problems,
                                         bucket_writer::WriteCounts& counts);
};

}  // namespace tools::bucket
