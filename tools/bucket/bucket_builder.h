#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bucket_writer/bucket_entry.h"
#include "bucket_writer/bucket_writer.h"
#include "problem_list.h"

namespace tools::bucket {

// Turns a source folder (one folder per item) into a bucket. Everything is checked before
// anything is written: a source with a problem leaves the output as it was.
//
//   SOURCE/<item>/name.json          the name file, as the app reads it
//                 description.json   the description file
//                 preview.<ext>      the preview picture (PNG, JPEG or WebP)
//                 screenshots/*      the screenshots, in file-name order (optional)
//                 item.json          {"Kind": "addon", "Updated": "2024-05-01"} (optional)
//                 <one other file>   the item's file, handed to the game
//
// gives, below OUT/v12/<kind folder, or "items">/<item>/: addon_name.txt, description.txt,
// icon.<ext>, scr/<n>.<ext> and the item's file; OUT/v12/objectsList.json; and gzip copies of
// the index and the text files. A second build writes only the files whose bytes changed and
// removes the files below OUT/v12 that the new index no longer names.
class BucketBuilder {
public:
    // Entries in source-folder order, or none when a problem was found (nothing written).
    // `afterIndex` runs once the index is in place and before stale files are removed (the
    // signature is written or kept there); false from it ends the build there.
    static std::optional<std::vector<bucket_writer::BucketEntry>> Build(
        const std::filesystem::path& source, bucket_writer::BucketWriter& writer,
        ProblemList& problems, const std::function<bool()>& afterIndex);
};

}  // namespace tools::bucket
