/*
 * Picks a Content-Type by lower-casing the file's extension and scanning a fixed table; an
 * extension not found there is served as plain bytes.
 */
#include "mime_types.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tools::bucket_server {

namespace {

struct Mapping {
    std::string_view extension;
    std::string_view type;
};

// Entries are compared with lower-cased text, so they must be lower case and keep their dot.
constexpr Mapping kMappings[] = {
    {".json", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".html", "text/html; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".zip", "application/zip"},
    {".addonpack", "application/x-addon-catalogue-addon"},
    {".worldpack", "application/x-addon-catalogue-world"},
    {".skinpack", "application/x-addon-catalogue-skin"},
    {".shaderpack", "application/x-addon-catalogue-shader"},
};

}  // namespace

std::string_view MimeTypes::ForPath(const std::filesystem::path& file) {
    // Only the last extension counts: "a.tar.ZIP" ends up as ".zip".
    std::string extension = file.extension().string();
    // The parameter is unsigned char because tolower is undefined for most negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Mapping& mapping : kMappings) {
        if (mapping.extension == extension) {
            return mapping.type;
        }
    }
    return "application/octet-stream";
}

}  // namespace tools::bucket_server
