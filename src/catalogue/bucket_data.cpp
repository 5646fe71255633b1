#include "catalogue/bucket_data.h"

#include <simdjson.h>

#include <mutex>
#include <optional>
#include <stdexcept>

#include "catalogue/fill_file_names.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_system.h"

namespace catalogue {

namespace {

struct UrlState {
    std::mutex mutex;
    std::string override;
    // The setting as read from settingFile; read again when the asset folder moves.
    std::optional<std::string> setting;
    std::filesystem::path settingFile;
};

UrlState& State() {
    static UrlState state;
    return state;
}

std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

bool IsBucketUrlName(std::string_view name) {
    constexpr std::string_view wanted = "bucketurl";
    if (name.size() != wanted.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != wanted[i]) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("content server setting " + file.string() + ": " + reason);
}

}  // namespace

std::string BucketData::BucketURL() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.override.empty()) {
        return state.override;
    }
    std::filesystem::path file = SettingsFile();
    if (!state.setting || state.settingFile != file) {
        state.setting = ReadSetting(file);
        state.settingFile = std::move(file);
    }
    return *state.setting;
}

void BucketData::SetBucketUrl(std::string url) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.override = WithoutTrailingSlashes(std::move(url));
}

const std::string& BucketData::ObjectsListFileKey() {
    static const std::string key =
        std::string(AddonsFolderName) + "/" + std::string(FillFileNames::ObjectsListFileName);
    return key;
}

std::filesystem::path BucketData::SettingsFile() {
    return platform::storage::AppFolders::Instance().AssetsFolder() / "settings" / "bucket.json";
}

std::string BucketData::ReadSetting(const std::filesystem::path& settingsFile) {
    std::string bytes;
    try {
        bytes = platform::storage::FileSystem::Instance().ReadAllText(settingsFile);
    } catch (const std::exception& error) {
        Fail(settingsFile, error.what());
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto error = parser.parse(bytes).get(root)) {
        Fail(settingsFile, std::string("not valid JSON: ") + simdjson::error_message(error));
    }
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) {
        Fail(settingsFile, "expected an object");
    }
    std::optional<std::string> url;
    for (auto field : object) {
        if (!IsBucketUrlName(field.key)) {
            continue;
        }
        std::string_view text;
        if (field.value.get_string().get(text) != simdjson::SUCCESS) {
            Fail(settingsFile, "member BucketURL must be a string");
        }
        url = WithoutTrailingSlashes(std::string(text));
    }
    if (!url || url->empty()) {
        Fail(settingsFile, "member BucketURL is missing or empty");
    }
    return *url;
}

}  // namespace catalogue
