#pragma once

#include <simdjson.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace loaders {

// A settings asset: a small JSON object in the packaged folder, written by the content author and
// read at start. Every error names its source: "<source>: <reason>".
class SettingsAsset {
public:
    // The root object of the file; `parser` owns the document the object points into.
    // `what` names the asset in messages ("store page setting"), empty for the bare path.
    static simdjson::dom::object ReadObject(simdjson::dom::parser& parser,
                                            const std::filesystem::path& file,
                                            std::string_view what = {});
    // The file's text (byte-order mark left out); the error names the file.
    static std::string ReadText(const std::filesystem::path& file, std::string_view what = {});
    static simdjson::dom::object ParseObject(simdjson::dom::parser& parser, std::string_view json,
                                             const std::string& source);
    // "what file", or the file alone.
    static std::string SourceName(const std::filesystem::path& file, std::string_view what);
    [[noreturn]] static void Fail(const std::string& source, const std::string& reason);
};

}  // namespace loaders
