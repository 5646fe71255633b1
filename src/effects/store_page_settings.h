#pragma once

#include <filesystem>
#include <string>

namespace effects {

// Where the app's page in the store is: a store-page address prefix and the app's package
// identifier, read from the packaged settings asset "settings/review.json":
//   {"StorePagePrefix": "https://…?id=", "PackageIdentifier": "com.…"}
// Member names match in any ASCII letter case; unknown members are ignored.
class StorePageSettings {
public:
    std::string storePagePrefix;
    std::string packageIdentifier;

    // The prefix followed by the identifier, nothing between them.
    std::string AppBundleUrl() const { return storePagePrefix + packageIdentifier; }

    // "settings/review.json" in the packaged asset folder.
    static std::filesystem::path DefaultFile();
    // std::runtime_error naming the file when it cannot be read, is not a JSON object, or a
    // member is missing, empty or not a string.
    static StorePageSettings Read(const std::filesystem::path& settingsFile);
};

}  // namespace effects
