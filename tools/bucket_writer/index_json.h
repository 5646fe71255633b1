#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bucket_writer/bucket_entry.h"

namespace tools::bucket_writer {

// The JSON text of the catalogue index and of an item's name and description files, in the
// shapes the app reads. The same entries always give the same bytes.
class IndexJson {
public:
    static std::string Index(const std::vector<BucketEntry>& entries);
    static std::string NameFile(const std::vector<LocalizedItem>& names);
    static std::string DescriptionFile(const std::vector<LocalizedItem>& descriptions,
                                       const std::optional<std::string>& versions);
};

}  // namespace tools::bucket_writer
