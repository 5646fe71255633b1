#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pages::privacy_policy {

// The two ad networks' privacy page addresses: the settings asset "settings/privacy.json",
//
//   { "AdmobPrivacyUrl": "https://…", "TesselAdsPrivacyUrl": "https://…" }
//
// read at start and never changed. The consent page's toggles open them, and the privacy
// policy text links to them ({AdmobPrivacyUrl} and {TesselAdsPrivacyUrl} in a text are
// replaced by them).
class PrivacyPolicyAddresses {
public:
    // std::runtime_error naming the file and the member for a file that cannot be read, is
    // not such an object, lacks a member, names an unknown one, or gives an address that is
    // not an http(s) address.
    static PrivacyPolicyAddresses Load(const std::filesystem::path& file);
    static PrivacyPolicyAddresses Parse(std::string_view json, const std::string& sourceName);
    // The packaged asset, read once. A faulty one gives empty addresses and one error entry:
    // the links then open nothing and say so in the log.
    static const PrivacyPolicyAddresses& Packaged();

    const std::string& AdmobPrivacyUrl() const { return _admobPrivacyUrl; }
    const std::string& TesselAdsPrivacyUrl() const { return _tesselAdsPrivacyUrl; }

    // The text with both placeholders replaced by the addresses.
    std::string FillIn(std::string text) const;

private:
    std::string _admobPrivacyUrl;
    std::string _tesselAdsPrivacyUrl;
};

}  // namespace pages::privacy_policy
