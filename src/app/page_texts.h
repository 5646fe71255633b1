#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localization/language_id.h"
#include "localization/localized_string.h"

namespace app {

// The texts that a page's template shows, per language: a texts asset "texts/<name>.json" of
// the packaged folder, one member per text, each with the languages by name:
//
//   { "RestartButton": { "English": "Try again", "Russian": "Повторить",
//                        "Portuguese": "Tentar de novo", "Spanish": "Reintentar" } }
class PageTexts {
public:
    // std::runtime_error naming the file for a file that cannot be read, is not such an object,
    // names an unknown language or gives a text that is not a string.
    static PageTexts Load(const std::filesystem::path& file);
    static PageTexts Parse(std::string_view json, const std::string& sourceName);
    // "texts/<name>.json" of AppFolders' asset folder, read once per name. A file that cannot
    // be read gives empty texts and one error entry, so a page still opens.
    static const PageTexts& Packaged(std::string_view name);

    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // The texts of a key in the file's order; empty (with one error entry) when the key is
    // missing.
    std::vector<localization::LocalizedString> Texts(std::string_view key) const;
    // One language's text, else the English one, else empty.
    std::string Text(std::string_view key, localization::LanguageId language) const;

    const std::string& SourceName() const { return _sourceName; }

private:
    std::string _sourceName;
    std::map<std::string, std::vector<localization::LocalizedString>, std::less<>> _texts;
};

}  // namespace app
