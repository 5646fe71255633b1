#pragma once

#include <array>
#include <string>

namespace tools::make_sample_bucket {

// The four languages of the catalogue's content files, in the order the files list them.
enum class Language { English, Russian, Portuguese, Spanish };

inline constexpr std::array<Language, 4> kLanguages = {Language::English, Language::Russian,
                                                       Language::Portuguese, Language::Spanish};

// The numbers the app reads in "Language" members.
inline constexpr int LanguageIdOf(Language language) {
    constexpr std::array<int, 4> ids = {10, 30, 28, 34};
    return ids[static_cast<std::size_t>(language)];
}

// One text in each of the four languages, indexed by Language.
using LocalizedText = std::array<std::string, 4>;

}  // namespace tools::make_sample_bucket
