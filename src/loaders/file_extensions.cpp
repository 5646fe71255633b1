/*
 * Reads, normalises and deletes files through the platform's FileSystem singleton. A read is one
 * worker job that loads all the bytes, decodes them and passes the text to NormalizeLines.
 * Deletion is one synchronous call, made directly or wrapped in a job that owns its path.
 */
#include "loaders/file_extensions.h"

#include "engine/core/worker_pool.h"
#include "platform/storage/file_system.h"
#include "platform/storage/text_decoder.h"

namespace loaders {

using engine::core::CancellationToken;
using engine::core::Task;

// Cuts the text at each break and writes every line with one LF: "a\r\n\rb" gives "a\n\nb\n", and
// "a\n" stays "a\n". Empty text skips the loop, so it yields an empty string and the token is not
// tested.
std::string FileExtensions::NormalizeLines(std::string_view text,
                                           const CancellationToken& cancellationToken) {
    std::string result;
    // The result outgrows the text by one character at most, the LF added to an unterminated last
    // line.
    result.reserve(text.size() + 1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        size_t next = end;
        if (end == std::string_view::npos) {
            end = text.size();
            next = end;
        } else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
            next = end + 2;
        } else {
            next = end + 1;
        }
        cancellationToken.ThrowIfCancellationRequested();
        result.append(text.substr(start, end - start));
        result.push_back('\n');
        start = next;
    }
    return result;
}

Task<std::string> FileExtensions::ReadAllTextAsync(std::filesystem::path filePath,
                                                   platform::storage::TextEncoding encoding,
                                                   CancellationToken cancellationToken) {
    auto read = [filePath = std::move(filePath), encoding, cancellationToken] {
        std::string bytes = platform::storage::FileSystem::Instance().ReadAllBytes(filePath);
        std::string text = platform::storage::TextDecoder::Decode(bytes, encoding);
        return NormalizeLines(text, cancellationToken);
    };
    return engine::core::RunOnWorker(std::move(read));
}

Task<> FileExtensions::DeleteAsync(std::filesystem::path filePath) {
    auto job = [filePath = std::move(filePath)] { Delete(filePath); };
    return engine::core::RunOnWorker(std::move(job));
}

void FileExtensions::Delete(const std::filesystem::path& filePath) {
    platform::storage::FileSystem::Instance().Delete(filePath);
}

}  // namespace loaders
