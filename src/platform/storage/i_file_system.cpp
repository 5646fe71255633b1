/*
 * Decodes whatever the virtual ReadAllBytes returns, so implementations share one set of text
 * rules.
 */
#include "platform/storage/i_file_system.h"

#include "platform/storage/text_decoder.h"

namespace platform::storage {

std::string IFileSystem::ReadAllText(const std::filesystem::path& path, TextEncoding encoding) {
    return TextDecoder::Decode(ReadAllBytes(path), encoding);
}

}  // namespace platform::storage
