#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content_kind.h"
#include "language.h"
#include "random.h"

namespace tools::make_sample_bucket {

enum class DescriptionLength { Short, Long };

// Names, descriptions and supported versions of sample items, from the word lists. Names are
// unique within a generator: each kind's list of good pairs is dealt in a seeded order, and a
// kind that runs out starts again with a number after the name.
class ItemTextGenerator {
public:
    explicit ItemTextGenerator(std::uint64_t seed);

    // The name of the `ordinal`-th item of a kind (0, 1, 2, ...).
    LocalizedText Name(ContentKind kind, int ordinal) const;
    // Lines joined by "\n"; a Long description is at least kLongDescriptionMinimum characters
    // in every language, so that the app splits it.
    LocalizedText Description(ContentKind kind, const LocalizedText& name, Random& random,
                              DescriptionLength length) const;
    std::string Versions(Random& random) const;

    // Lower-case ASCII words joined by "-": "Stone Castle 2" → "stone-castle-2".
    static std::string Slug(std::string_view englishName);
    // Length in UTF-16 code units, as the app measures texts when it splits them.
    static std::size_t Utf16Length(std::string_view utf8);

    static constexpr std::size_t kLongDescriptionMinimum = 2000;

private:
    struct NamePair {
        std::size_t modifier;
        std::size_t noun;
    };

    std::array<std::vector<NamePair>, 4> _pairs;
};

}  // namespace tools::make_sample_bucket
