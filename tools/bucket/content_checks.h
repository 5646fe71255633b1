#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bucket_writer/bucket_entry.h"
#include "problem_list.h"

namespace tools::bucket {

// The checks that a source tree and a finished bucket share. Each file goes through the app's
// own reader (the content-file parser, the picture decoder with its size limits, the key
// check), so whatever passes here the app takes; each problem names the file it is in.
class ContentChecks {
public:
    // The folder of the app's content on the server; every key lies below it.
    static constexpr std::string_view Folder = "v12";

    // A name file: its size, the app's parser, an English entry. Its names, or none after a
    // problem. `bytes` gets the file's text when given.
    static std::optional<std::vector<bucket_writer::LocalizedItem>> NameFile(
        const std::filesystem::path& file, ProblemList& problems, std::string* bytes = nullptr);
    // A description file, likewise; false after a problem.
    static bool DescriptionFile(const std::filesystem::path& file, ProblemList& problems,
                                std::string* bytes = nullptr);
    // A list of names given in JSON text (the index's "Names"), read by the name file's rules;
    // `where` says what the list is in messages.
    static std::optional<std::vector<bucket_writer::LocalizedItem>> NameList(
        std::string_view json, const std::filesystem::path& file, const std::string& where,
        ProblemList& problems);
    // A preview or screenshot: decoded by the app's decoder, whose limits refuse a picture
    // larger than the app accepts.
    static bool Picture(const std::filesystem::path& file, ProblemList& problems);
    // A key the app takes (its own key check) below Folder; `what` names the key's role.
    static bool Key(std::string_view key, const std::filesystem::path& file,
                    const std::string& what, ProblemList& problems);

    static bool IsKnownKind(std::string_view kind);
    // An ISO 8601 calendar date (2024-05-01) or date-time (2024-05-01T10:30:00Z, with
    // optional seconds, fraction and offset).
    static bool IsIsoDateTime(std::string_view text);
    static bool IsSha256Hex(std::string_view text);
};

}  // namespace tools::bucket
