#pragma once

#include <string>
#include <utility>

#include "localization/language_id.h"

namespace localization {

// One language's text: an entry of a template's text list or of a content file.
struct LocalizedString {
    LanguageId Language = LanguageId::English;
    std::string Item;

    LocalizedString() = default;
    LocalizedString(LanguageId language, std::string item)
        : Language(language), Item(std::move(item)) {}

    bool operator==(const LocalizedString&) const = default;
};

}  // namespace localization
