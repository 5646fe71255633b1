/*
 * Turns the packaged JSON settings asset into the two texts that form the store page's address.
 * Read goes through the members once, gathers both texts in optionals, and checks afterwards that
 * neither is missing or empty. A caller gets either both texts or an exception, not a half-filled
 * result.
 */
#include "effects/store_page_settings.h"

#include <simdjson.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/core/ascii.h"
#include "loaders/settings_asset.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_system.h"

namespace effects {

namespace {

constexpr std::string_view PrefixName = "StorePagePrefix";
constexpr std::string_view IdentifierName = "PackageIdentifier";

constexpr std::string_view SettingName = "store page setting";

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    loaders::SettingsAsset::Fail(loaders::SettingsAsset::SourceName(file, SettingName), reason);
}

std::string RequireText(const std::filesystem::path& file, std::string_view name,
                        const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        Fail(file, "member " + std::string(name) + " is missing or empty");
    }
    return *value;
}

}  // namespace

std::filesystem::path StorePageSettings::DefaultFile() {
    return platform::storage::AppFolders::Instance().AssetsFolder() / "settings" / "review.json";
}

StorePageSettings StorePageSettings::Read(const std::filesystem::path& settingsFile) {
    // The parser owns the memory that the object and its strings point into, so it must live until
    // the loop has copied the texts.
    simdjson::dom::parser parser;
    simdjson::dom::object object =
        loaders::SettingsAsset::ReadObject(parser, settingsFile, SettingName);
    std::optional<std::string> prefix;
    std::optional<std::string> identifier;
    for (auto field : object) {
        // Points at the optional that this member fills. A name given twice, even in another
        // letter case, assigns again, so the last text wins.
        std::optional<std::string>* target = nullptr;
        std::string_view name;
        if (engine::core::EqualsIgnoreCase(field.key, PrefixName)) {
            target = &prefix;
            name = PrefixName;
        } else if (engine::core::EqualsIgnoreCase(field.key, IdentifierName)) {
            target = &identifier;
            name = IdentifierName;
        } else {
            continue;
        }
        std::string_view text;
        // A null or a number ends here as a wrong type and is not reported as missing.
        if (field.value.get_string().get(text) != simdjson::SUCCESS) {
            Fail(settingsFile, "member " + std::string(name) + " must be a string");
        }
        *target = std::string(text);
    }
    StorePageSettings settings;
    // Checked in this order, so a file lacking both members names StorePagePrefix in its error.
    settings.storePagePrefix = RequireText(settingsFile, PrefixName, prefix);
    settings.packageIdentifier = RequireText(settingsFile, IdentifierName, identifier);
    return settings;
}

}  // namespace effects
