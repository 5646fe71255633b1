#pragma once

#include <filesystem>
#include <string>

#include "engine/core/cancellation_token.h"
#include "engine/core/task.h"
#include "platform/storage/text_encoding.h"

namespace loaders {

// File helpers around loading. They use the platform's file calls, so failures arrive typed
// (platform::storage::IOError, AccessDeniedError) and tests can inject faults.
class FileExtensions {
public:
    // The whole text of an existing file, decoded (a byte-order mark picks its own encoding and
    // is left out), with every line break (LF, CR, CRLF) turned into one LF and a final LF after
    // the last line. The token is tested after each line. Runs on a worker and does not come
    // back to the caller's thread in between; an await on the frame thread resumes there.
    static engine::core::Task<std::string> ReadAllTextAsync(
        std::filesystem::path filePath,
        platform::storage::TextEncoding encoding = platform::storage::TextEncoding::Utf8,
        engine::core::CancellationToken cancellationToken = {});

    // Delete on a worker; a missing file is no failure.
    static engine::core::Task<> DeleteAsync(std::filesystem::path filePath);
    // Deletes the file if one is at the path.
    static void Delete(const std::filesystem::path& filePath);

    // The line rule of ReadAllTextAsync applied to decoded text (exposed for its tests).
    static std::string NormalizeLines(std::string_view text,
                                      const engine::core::CancellationToken& cancellationToken);
};

}  // namespace loaders
