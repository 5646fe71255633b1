#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/index_public_key.h"
#include "loaders/content_location.h"

namespace catalogue {

// The content server: its base address and the key of the catalogue index. An object's address
// is BucketURL() + "/" + key.
class BucketData {
public:
    // The server folder that holds this app's content.
    static constexpr std::string_view AddonsFolderName = "v12";

    // The base address without a trailing "/": the one given to SetBucketUrl, else the
    // "BucketURL" member of the packaged settings asset "settings/bucket.json" (read once per
    // asset folder).
    // Throws std::runtime_error naming the file when that setting cannot be read.
    static std::string BucketURL();
    // Every base address, in the configured order: the ones given to SetBucketUrls (or
    // SetBucketUrl), else the setting's "BucketURL", a string or an array of strings. Each is a
    // mirror of the same keys. Throws like BucketURL.
    static std::vector<std::string> BucketURLs();
    // Overrides the packaged setting (--bucket-url); an empty address goes back to the setting.
    static void SetBucketUrl(std::string url);
    // Overrides it with several mirrors (--bucket-url given more than once), in order; an empty
    // list goes back to the setting.
    static void SetBucketUrls(std::vector<std::string> urls);
    // The minisign public keys that may sign the catalogue index: the ones given to
    // SetPublicKeys, else the optional "PublicKeys" member of the settings asset. Empty when
    // none is configured: the index is then taken unsigned, as before signatures existed. Two
    // keys are configured while an author moves from one to the other.
    // Throws std::runtime_error naming the file when that setting cannot be read.
    static std::vector<IndexPublicKey> PublicKeys();
    // Overrides the packaged keys (--bucket-key, which goes with --bucket-url); an empty list
    // goes back to the setting.
    static void SetPublicKeys(std::vector<IndexPublicKey> keys);
    // The address and cache folder that the file loaders of the content server are given.
    static loaders::ContentLocation Location();

    // "v12/objectsList.json".
    static const std::string& ObjectsListFileKey();

    // The packaged settings asset that holds the default address.
    static std::filesystem::path SettingsFile();
    // Reads the "BucketURL" member (any letter case) of a settings file; trailing "/" dropped.
    // Of a list, the first address.
    static std::string ReadSetting(const std::filesystem::path& settingsFile);
    // Every address of the member: one string, or an array of non-empty strings.
    static std::vector<std::string> ReadSettings(const std::filesystem::path& settingsFile);
    // Reads the optional "PublicKeys" member (any letter case): an array of keys in minisign's
    // base64 form ("RW…"). Each bad key is an error naming the file and the key's place.
    static std::vector<IndexPublicKey> ReadKeysSetting(const std::filesystem::path& settingsFile);
};

}  // namespace catalogue
