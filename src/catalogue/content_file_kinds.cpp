/*
 * Reads the extensions that mark item files from a JSON settings file and tests keys against them.
 * Parse builds the whole list or fails, and Packaged keeps one result for each assets folder.
 * Extensions are stored in lower case and a key's extension is lowered before the comparison, so
 * case does not matter.
 */
#include "catalogue/content_file_kinds.h"

#include <simdjson.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/ascii.h"
#include "engine/core/log.h"
#include "loaders/key_path.h"
#include "loaders/settings_asset.h"
#include "platform/storage/app_folders.h"

namespace catalogue {

namespace {

constexpr std::string_view SettingName = "content kinds setting";
constexpr std::string_view MemberName = "ContentFileExtensions";

// Changes ASCII letters only, independent of the locale: 'A' (65) + 32 is 'a' (97).
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// Accepts ".zip" but not ".", "zip" or ".tar.gz". A second dot could never match, because
// ExtensionOf starts at the last one.
bool IsExtension(std::string_view text) {
    return text.size() >= 2 && text[0] == '.' &&
           text.find_first_of("./\\", 1) == std::string_view::npos;
}

// The key's last segment from its last dot on; empty when it has none.
std::string_view ExtensionOf(std::string_view key) {
    const size_t slash = key.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // "a/b.tar.gz" gives ".gz"; "a.b/c" and the hidden name "a/.zip" give nothing.
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

}  // namespace

ContentFileKinds ContentFileKinds::Parse(std::string_view json, const std::string& source) {
    // Must outlive the object and its fields, which point into the parser's memory.
    simdjson::dom::parser parser;
    simdjson::dom::object object = loaders::SettingsAsset::ParseObject(parser, json, source);
    ContentFileKinds kinds;
    bool isFound = false;
    for (auto field : object) {
        if (!engine::core::EqualsIgnoreCase(field.key, MemberName)) {
            continue;
        }
        simdjson::dom::array list;
        if (field.value.get_array().get(list) != simdjson::SUCCESS) {
            loaders::SettingsAsset::Fail(source, "member ContentFileExtensions must be an array");
        }
        // An empty array counts as found and allows no extension. If the member appears twice,
        // both lists are joined.
        isFound = true;
        for (auto item : list) {
            std::string_view text;
            if (item.get_string().get(text) != simdjson::SUCCESS || !IsExtension(text)) {
                loaders::SettingsAsset::Fail(
                    source,
                    "every ContentFileExtensions entry must be an extension "
                    "such as \".addonpack\"");
            }
            kinds._extensions.push_back(Lower(text));
        }
    }
    if (!isFound) {
        loaders::SettingsAsset::Fail(source, "member ContentFileExtensions is missing");
    }
    return kinds;
}

const ContentFileKinds& ContentFileKinds::Packaged() {
    static std::mutex mutex;
    static std::map<std::filesystem::path, ContentFileKinds> byFolder;
    // Held while the file is read, so two threads cannot load the same folder twice. The returned
    // reference stays valid after the unlock, because map nodes do not move and no entry is
    // erased.
    std::lock_guard lock(mutex);
    const std::filesystem::path folder = platform::storage::AppFolders::Instance().AssetsFolder();
    auto found = byFolder.find(folder);
    if (found != byFolder.end()) {
        return found->second;
    }
    const std::filesystem::path file = folder / "settings" / "content_kinds.json";
    ContentFileKinds kinds;
    try {
        const std::string source = loaders::SettingsAsset::SourceName(file, SettingName);
        kinds = Parse(loaders::SettingsAsset::ReadText(file, SettingName), source);
    } catch (const std::exception& error) {
        engine::core::Log::Error(std::string(error.what()) + "; no item file will be fetched");
    }
    // After a failure the empty list is stored as well, so the error is logged once for the folder
    // and the file is not read again.
    return byFolder.emplace(folder, std::move(kinds)).first->second;
}

bool ContentFileKinds::IsContentFileKey(std::string_view key) const {
    const std::string extension = Lower(ExtensionOf(key));
    return !extension.empty() &&
           std::find(_extensions.begin(), _extensions.end(), extension) != _extensions.end();
}

std::string ContentFileKinds::RefusalOf(std::string_view key) const {
    std::string list;
    for (const auto& extension : _extensions) {
        // Joins the extensions as ".a, .b", with no comma before the first.
        list += (list.empty() ? "" : ", ") + extension;
    }
    return "The item key " + loaders::KeyPath::Quote(key) +
           " is not a content file: its extension is none of " +
           (list.empty() ? std::string("the allowed ones (none is set)") : list);
}

}  // namespace catalogue
