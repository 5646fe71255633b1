/*
 * Turns a list of texts into a map keyed by language; an empty list gives an empty map.
 */
#include "localization/localization_converter.h"

#include <sstream>
#include <stdexcept>

namespace localization {

std::map<LanguageId, std::string> LocalizationConverter::Convert(
    const std::vector<LocalizedString>& textsInList) {
    std::map<LanguageId, std::string> texts;
    for (const LocalizedString& entry : textsInList) {
        // emplace keeps the first text and reports false for a second, so a duplicate throws
        // instead of being dropped unnoticed.
        if (!texts.emplace(entry.Language, entry.Item).second) {
            std::ostringstream message;
            message << "language " << entry.Language << " is given twice in one text list";
            throw std::invalid_argument(message.str());
        }
    }
    return texts;
}

}  // namespace localization
