/*
 * Answers where the content server is and which keys may sign its index, taking each answer from
 * an override set at run time or else from the packaged settings file. The getters and setters
 * share one state object and hold its mutex throughout, including while a getter reads the file. A
 * getter returns a non-empty override first, and otherwise a cached result that is tied to the
 * path it was read from. The Read functions take no lock and keep nothing; they parse the file
 * anew on each call and report bad content through Fail.
 */
#include "catalogue/bucket_data.h"

#include <simdjson.h>

#include <mutex>
#include <optional>
#include <stdexcept>

#include "catalogue/fill_file_names.h"
#include "catalogue/folder_to_save.h"
#include "catalogue/index_signature_error.h"
#include "engine/core/ascii.h"
#include "engine/core/service_slots.h"
#include "loaders/settings_asset.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_system.h"

namespace catalogue {

namespace {

// The mutex guards every other member. An empty override vector means that none is set, while an
// unset optional means that the setting has not been read yet, so an empty key list can still be a
// cached answer.
struct UrlState {
    std::mutex mutex;
    std::vector<std::string> override;
    // The setting as read from settingFile; read again when the asset folder moves.
    std::optional<std::vector<std::string>> setting;
    std::filesystem::path settingFile;
    std::vector<IndexPublicKey> overrideKeys;
    std::optional<std::vector<IndexPublicKey>> keysSetting;
    std::filesystem::path keysSettingFile;
};

UrlState& State() {
    return engine::core::ServiceSlots::App().Get<UrlState>();
}

// Drops every trailing slash, so "a//" becomes "a" and "/" becomes empty; callers must handle the
// empty result.
std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

constexpr std::string_view SettingName = "content server setting";

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    loaders::SettingsAsset::Fail(loaders::SettingsAsset::SourceName(file, SettingName), reason);
}

}  // namespace

loaders::ContentLocation BucketData::Location() {
    // The address functions are handed over uncalled, so building a location reads no settings and
    // cannot fail on them; the folder path is fixed here.
    return {&BucketURL, FolderToSave::FolderPath(), &BucketURLs};
}

std::string BucketData::BucketURL() {
    // front() is valid because an empty override is passed over and ReadSettings throws rather
    // than return an empty list.
    return BucketURLs().front();
}

std::vector<std::string> BucketData::BucketURLs() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.override.empty()) {
        return state.override;
    }
    std::filesystem::path file = SettingsFile();
    if (!state.setting || state.settingFile != file) {
        // If this throws, the cached value and its path both stay as they were, so the next call
        // tries the file again.
        state.setting = ReadSettings(file);
        state.settingFile = std::move(file);
    }
    return *state.setting;
}

void BucketData::SetBucketUrl(std::string url) {
    std::vector<std::string> urls;
    if (!url.empty()) {
        urls.push_back(std::move(url));
    }
    SetBucketUrls(std::move(urls));
}

void BucketData::SetBucketUrls(std::vector<std::string> urls) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.override.clear();
    for (auto& url : urls) {
        std::string base = WithoutTrailingSlashes(std::move(url));
        // An address made only of slashes is skipped, so a list of nothing else leaves the
        // override empty and the setting applies again.
        if (!base.empty()) {
            state.override.push_back(std::move(base));
        }
    }
}

std::vector<IndexPublicKey> BucketData::PublicKeys() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Independent of the address override: setting only an address leaves the packaged keys in
    // force.
    if (!state.overrideKeys.empty()) {
        return state.overrideKeys;
    }
    std::filesystem::path file = SettingsFile();
    if (!state.keysSetting || state.keysSettingFile != file) {
        state.keysSetting = ReadKeysSetting(file);
        state.keysSettingFile = std::move(file);
    }
    return *state.keysSetting;
}

void BucketData::SetPublicKeys(std::vector<IndexPublicKey> keys) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.overrideKeys = std::move(keys);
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
    return ReadSettings(settingsFile).front();
}

std::vector<std::string> BucketData::ReadSettings(const std::filesystem::path& settingsFile) {
    simdjson::dom::parser parser;
    simdjson::dom::object object =
        loaders::SettingsAsset::ReadObject(parser, settingsFile, SettingName);
    std::vector<std::string> urls;
    for (auto field : object) {
        if (!engine::core::EqualsIgnoreCase(field.key, "BucketURL")) {
            continue;
        }
        // The last matching member wins: "BucketURL": "a" followed by "bucketurl": ["b", "c"]
        // gives b, c. A malformed earlier one still throws.
        urls.clear();
        std::string_view text;
        simdjson::dom::array list;
        if (field.value.get_string().get(text) == simdjson::SUCCESS) {
            urls.push_back(WithoutTrailingSlashes(std::string(text)));
        } else if (field.value.get_array().get(list) == simdjson::SUCCESS) {
            for (auto item : list) {
                if (item.get_string().get(text) != simdjson::SUCCESS) {
                    Fail(settingsFile, "member BucketURL must be a string or a list of strings");
                }
                urls.push_back(WithoutTrailingSlashes(std::string(text)));
                if (urls.back().empty()) {
                    Fail(settingsFile, "member BucketURL lists an empty address");
                }
            }
        } else {
            Fail(settingsFile, "member BucketURL must be a string or a list of strings");
        }
    }
    // Catches a missing member, an empty list and a lone empty string, which the string branch
    // above lets through.
    if (urls.empty() || urls.front().empty()) {
        Fail(settingsFile, "member BucketURL is missing or empty");
    }
    return urls;
}

std::vector<IndexPublicKey> BucketData::ReadKeysSetting(const std::filesystem::path& settingsFile) {
    simdjson::dom::parser parser;
    simdjson::dom::object object =
        loaders::SettingsAsset::ReadObject(parser, settingsFile, SettingName);
    std::vector<IndexPublicKey> keys;
    for (auto field : object) {
        if (!engine::core::EqualsIgnoreCase(field.key, "PublicKeys")) {
            continue;
        }
        simdjson::dom::array list;
        // Leaving the member out gives an empty list, but a null or a single string is an error.
        if (field.value.get_array().get(list) != simdjson::SUCCESS) {
            Fail(settingsFile, "member PublicKeys must be an array of minisign public keys");
        }
        keys.clear();
        std::size_t position = 0;
        for (simdjson::dom::element value : list) {
            const std::string where = "member PublicKeys[" + std::to_string(position++) + "]";
            std::string_view text;
            if (value.get_string().get(text) != simdjson::SUCCESS) {
                Fail(settingsFile, where + " must be a string");
            }
            try {
                // One bad key rejects the whole list, and the rethrown message adds its place,
                // such as PublicKeys[1] for the second.
                keys.push_back(IndexPublicKey::Parse(text));
            } catch (const IndexSignatureError& error) {
                Fail(settingsFile, where + ": " + error.what());
            }
        }
    }
    return keys;
}

}  // namespace catalogue
