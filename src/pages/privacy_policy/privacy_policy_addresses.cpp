#include "pages/privacy_policy/privacy_policy_addresses.h"

#include <simdjson.h>

#include <memory>
#include <stdexcept>

#include "engine/core/log.h"
#include "loaders/settings_asset.h"
#include "platform/storage/app_folders.h"

namespace pages::privacy_policy {

namespace {

constexpr std::string_view kAdmobKey = "AdmobPrivacyUrl";
constexpr std::string_view kTesselAdsKey = "TesselAdsPrivacyUrl";

bool IsWebAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the placeholder
    // cannot loop forever. With a match at 4 and a value of 10 characters, the next search starts
    // at 14.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

PrivacyPolicyAddresses PrivacyPolicyAddresses::Load(const std::filesystem::path& file) {
    return Parse(loaders::SettingsAsset::ReadText(file), file.string());
}

PrivacyPolicyAddresses PrivacyPolicyAddresses::Parse(std::string_view json,
                                                     const std::string& sourceName) {
    simdjson::dom::parser parser;
    simdjson::dom::object root = loaders::SettingsAsset::ParseObject(parser, json, sourceName);
    PrivacyPolicyAddresses addresses;
    for (auto [key, value] : root) {
        std::string* target = key == kAdmobKey       ? &addresses._admobPrivacyUrl
                              : key == kTesselAdsKey ? &addresses._tesselAdsPrivacyUrl
                                                     : nullptr;
        if (target == nullptr) {
            throw std::runtime_error(sourceName + ": unknown member \"" + std::string(key) + "\"");
        }
        std::string_view address;
        if (value.get(address) != simdjson::SUCCESS || !IsWebAddress(address)) {
            throw std::runtime_error(sourceName + ": " + std::string(key) +
                                     " is not an http(s) address");
        }
        *target = std::string(address);
    }
    for (auto [key, value] : {std::pair{kAdmobKey, &addresses._admobPrivacyUrl},
                              std::pair{kTesselAdsKey, &addresses._tesselAdsPrivacyUrl}}) {
        if (value->empty()) {
            throw std::runtime_error(sourceName + ": no " + std::string(key));
        }
    }
    return addresses;
}

const PrivacyPolicyAddresses& PrivacyPolicyAddresses::Packaged() {
    static std::unique_ptr<PrivacyPolicyAddresses> packaged;
    if (!packaged) {
        // Set before loading, so that a throw leaves the empty object in place. Later calls then
        // return it without reading the file or logging again.
        packaged = std::make_unique<PrivacyPolicyAddresses>();
        try {
            *packaged = Load(platform::storage::AppFolders::Instance().AssetsFolder() / "settings" /
                             "privacy.json");
        } catch (const std::exception& error) {
            engine::core::Log::Error(std::string("Privacy addresses: ") + error.what());
        }
    }
    return *packaged;
}

// Takes the text by value and edits that copy. With empty addresses the placeholders are simply
// removed.
std::string PrivacyPolicyAddresses::FillIn(std::string text) const {
    ReplaceAll(text, "{AdmobPrivacyUrl}", _admobPrivacyUrl);
    ReplaceAll(text, "{TesselAdsPrivacyUrl}", _tesselAdsPrivacyUrl);
    return text;
}

}  // namespace pages::privacy_policy
