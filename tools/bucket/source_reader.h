#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "problem_list.h"
#include "source_item.h"

namespace tools::bucket {

// Reads the item folders of a source tree (see BucketBuilder) and checks every file with the
// app's rules. Items with a problem are left out; the problems name their files.
class SourceReader {
public:
    static std::vector<SourceItem> Read(const std::filesystem::path& source, ProblemList& problems);
};

}  // namespace tools::bucket
