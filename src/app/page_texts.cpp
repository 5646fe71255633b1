/*
 * Reads page texts from JSON into a map from text key to its translations, and looks them up by
 * key and language. Packaged runs Load and Parse the first time a name is asked for and keeps the
 * result in a function-local cache. Parse throws at the first fault, so one bad entry costs the
 * whole file. Lookups answer a missing key with an empty result instead of throwing.
 */
#include "app/page_texts.h"

#include <simdjson.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "loaders/settings_asset.h"
#include "platform/storage/app_folders.h"

namespace app {

namespace {

using localization::LanguageId;
using localization::LocalizedString;

// The position in LanguageIdNames is cast to the enum, so both must keep the same order. The
// comparison is case-sensitive.
std::optional<LanguageId> LanguageNamed(std::string_view name) {
    for (size_t i = 0; i < localization::LanguageIdNames.size(); ++i) {
        if (localization::LanguageIdNames[i] == name) {
            return static_cast<LanguageId>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

PageTexts PageTexts::Load(const std::filesystem::path& file) {
    return Parse(loaders::SettingsAsset::ReadText(file), file.string());
}

PageTexts PageTexts::Parse(std::string_view json, const std::string& sourceName) {
    PageTexts texts;
    texts._sourceName = sourceName;
    simdjson::dom::parser parser;
    simdjson::dom::object root = loaders::SettingsAsset::ParseObject(parser, json, sourceName);
    for (auto [key, value] : root) {
        std::string name(key);
        simdjson::dom::object languages;
        if (value.get(languages) != simdjson::SUCCESS) {
            throw std::runtime_error(sourceName + ": " + name + ": not an object of languages");
        }
        // operator[] creates the key even when its object holds no languages: Has is then true and
        // Texts returns an empty list without logging.
        std::vector<LocalizedString>& entries = texts._texts[name];
        for (auto [languageName, item] : languages) {
            std::optional<LanguageId> language = LanguageNamed(languageName);
            if (!language) {
                throw std::runtime_error(sourceName + ": " + name + ": unknown language \"" +
                                         std::string(languageName) + "\"");
            }
            std::string_view itemText;
            if (item.get(itemText) != simdjson::SUCCESS) {
                throw std::runtime_error(sourceName + ": " + name + "." +
                                         std::string(languageName) + ": not a text");
            }
            // Copied because the view points into the parser's memory, which ends with this call.
            entries.emplace_back(*language, std::string(itemText));
        }
    }
    return texts;
}

const PageTexts& PageTexts::Packaged(std::string_view name) {
    // Frame thread only, like every page template.
    static std::map<std::string, std::unique_ptr<PageTexts>, std::less<>> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end()) {
        return *found->second;
    }
    std::filesystem::path file = platform::storage::AppFolders::Instance().AssetsFolder() /
                                 "texts" / (std::string(name) + ".json");
    auto texts = std::make_unique<PageTexts>();
    // When Load throws, the assignment is not reached and the texts stay empty. They are cached
    // all the same, so later calls neither read the file nor log again.
    try {
        *texts = Load(file);
    } catch (const std::exception& error) {
        engine::core::Log::Error(std::string("Page texts: ") + error.what());
        texts->_sourceName = file.string();
    }
    return *loaded.emplace(std::string(name), std::move(texts)).first->second;
}

bool PageTexts::Has(std::string_view key) const {
    return _texts.find(key) != _texts.end();
}

std::vector<std::string> PageTexts::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entries] : _texts) {
        keys.push_back(key);
    }
    return keys;
}

std::vector<LocalizedString> PageTexts::Texts(std::string_view key) const {
    auto found = _texts.find(key);
    if (found == _texts.end()) {
        engine::core::Log::Error(_sourceName + ": no text \"" + std::string(key) + "\"");
        return {};
    }
    return found->second;
}

// The first entry in the requested language wins, even an empty one; English serves only when the
// loop finds none. With English and Russian stored, Spanish gives the English text. Unlike Texts,
// a missing key is not logged.
std::string PageTexts::Text(std::string_view key, LanguageId language) const {
    auto found = _texts.find(key);
    if (found == _texts.end()) {
        return {};
    }
    const std::string* english = nullptr;
    for (const LocalizedString& entry : found->second) {
        if (entry.Language == language) {
            return entry.Item;
        }
        if (entry.Language == LanguageId::English) {
            english = &entry.Item;
        }
    }
    return english != nullptr ? *english : std::string();
}

}  // namespace app
