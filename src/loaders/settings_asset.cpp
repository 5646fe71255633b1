/*
 * Reads a file into text, parses it and gives back the root object; a failed step ends in Fail,
 * which throws std::runtime_error. The object points into the parser, so the parser must stay
 * alive and parse nothing else while the object is in use.
 */
#include "loaders/settings_asset.h"

#include <stdexcept>

#include "platform/storage/file_system.h"

namespace loaders {

simdjson::dom::object SettingsAsset::ReadObject(simdjson::dom::parser& parser,
                                                const std::filesystem::path& file,
                                                std::string_view what) {
    const std::string bytes = ReadText(file, what);
    // `bytes` may go when this call returns: the parsed document holds its own copy of the
    // strings.
    return ParseObject(parser, bytes, SourceName(file, what));
}

std::string SettingsAsset::ReadText(const std::filesystem::path& file, std::string_view what) {
    try {
        return platform::storage::FileSystem::Instance().ReadAllText(file);
    } catch (const std::exception& error) {
        // The original exception's type is lost here, its text kept.
        Fail(SourceName(file, what), error.what());
    }
}

simdjson::dom::object SettingsAsset::ParseObject(simdjson::dom::parser& parser,
                                                 std::string_view json, const std::string& source) {
    simdjson::dom::element root;
    if (auto error = parser.parse(json.data(), json.size()).get(root)) {
        Fail(source, std::string("not valid JSON: ") + simdjson::error_message(error));
    }
    simdjson::dom::object object;
    // Valid JSON can still have another root: `[1]` parses and fails here.
    if (root.get_object().get(object) != simdjson::SUCCESS) {
        Fail(source, "expected an object");
    }
    return object;
}

std::string SettingsAsset::SourceName(const std::filesystem::path& file, std::string_view what) {
    return what.empty() ? file.string() : std::string(what) + " " + file.string();
}

void SettingsAsset::Fail(const std::string& source, const std::string& reason) {
    throw std::runtime_error(source + ": " + reason);
}

}  // namespace loaders
