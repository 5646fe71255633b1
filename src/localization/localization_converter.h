#pragma once

#include <map>
#include <string>
#include <vector>

#include "localization/language_id.h"
#include "localization/localized_string.h"

namespace localization {

class LocalizationConverter {
public:
    // Language → text, in list order. A language named twice is a mistake of the template or
    // content file: std::invalid_argument whose message names the language.
    static std::map<LanguageId, std::string> Convert(
        const std::vector<LocalizedString>& textsInList);
};

}  // namespace localization
