#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "bucket_writer/bucket_entry.h"
#include "problem_list.h"

namespace tools::bucket {

// Reads a finished bucket's catalogue index the way the app does (its own index parser, whose
// log entries about skipped or incomplete entries become problems) and, beside it, the optional
// members, each checked for its type and form.
class BucketIndexReader {
public:
    static constexpr const char* IndexKey = "v12/objectsList.json";

    struct Entry {
        size_t position = 0;  // in the index's array
        bucket_writer::BucketEntry entry;
        // Screenshot keys the index names more than once (the app keeps the first).
        std::vector<std::string> repeatedImageKeys;
    };

    // The entries that the app keeps, or none when it would refuse the whole index.
    static std::optional<std::vector<Entry>> Read(const std::filesystem::path& bucket,
                                                  ProblemList& problems);
};

}  // namespace tools::bucket
