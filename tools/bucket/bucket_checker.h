#pragma once

#include <filesystem>

#include "problem_list.h"

namespace tools::bucket {

// The checks of a build over a finished bucket: its index through the app's parser, the
// optional members' types and forms, every key (the app's key check, below v12/, named once,
// present), every name and description file, every picture, the item files against their size
// and SHA-256 in the index, and each gzip copy against the file beside it.
class BucketChecker {
public:
    // The number of entries checked.
    static size_t Check(const std::filesystem::path& bucket, ProblemList& problems);
};

}  // namespace tools::bucket
