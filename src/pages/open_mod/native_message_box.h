#pragma once

#include <map>
#include <string>
#include <vector>

#include "localization/language_id.h"
#include "localization/localized_string.h"

namespace pages::open_mod {

// One system message box with its text per language.
class NativeMessageBox {
public:
    // In list order; a language named twice is std::invalid_argument.
    explicit NativeMessageBox(const std::vector<localization::LocalizedString>& localizedTexts);

    // The current language's text, else the English one, to the system's message box. A box
    // without either shows nothing and writes an error entry.
    void Show() const;

    // The text Show gives for a language (empty when there is none).
    std::string TextFor(localization::LanguageId language) const;

private:
    std::map<localization::LanguageId, std::string> _localizedTexts;
};

}  // namespace pages::open_mod
