/*
 * Makes names, descriptions, version ranges and slugs for sample items from fixed word lists. The
 * constructor builds a shuffled list of modifier and noun pairs for each kind, and Name only
 * indexes into it, so a name depends on the seed, kind and ordinal and not on earlier calls.
 * Description takes a finished name and puts it into sentences gathered by Lines in four languages
 * at once. It and Versions draw from the caller's generator, so the order of those calls affects
 * their results.
 */
#include "item_text_generator.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <stdexcept>

#include "word_lists.h"

namespace tools::make_sample_bucket {

namespace {

// Must stay in ascending order: Versions picks by position, taking the lower index as the start of
// a range and the last four as the newest.
constexpr const char* kVersions[] = {
    "1.16.0", "1.16.100", "1.17.0",  "1.17.30", "1.18.0", "1.18.30", "1.19.0",  "1.19.50",
    "1.20.0", "1.20.30",  "1.20.50", "1.20.80", "1.21.0", "1.21.20", "1.21.50",
};

// The enum's value serves as the position in a modifier's list of forms, so the two orders must
// agree.
std::size_t GenderIndex(Gender gender) {
    return static_cast<std::size_t>(gender);
}

// Replaces the first placeholder only; a pattern without one is returned unchanged.
std::string Fill(const char* pattern, const std::string& name) {
    std::string text(pattern);
    const std::string placeholder = "{name}";
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) {
        text.replace(at, placeholder.size(), name);
    }
    return text;
}

// Collects a description line by line, in all four languages at once.
class Lines {
public:
    // Keeps a reference to the name, which must outlive this object.
    explicit Lines(const LocalizedText& name) : _name(name) {}

    void Add(const Sentence& sentence) {
        // The same index picks the pattern, the name and the output, so all of them must list the
        // languages in the order Name uses: English, Russian, Portuguese, Spanish.
        for (std::size_t l = 0; l < 4; ++l) {
            Append(l, Fill(sentence[l], _name[l]), true);
        }
    }

    // Sentences that continue the current line, separated by spaces.
    void Continue(const Sentence& sentence) {
        for (std::size_t l = 0; l < 4; ++l) {
            Append(l, Fill(sentence[l], _name[l]), false);
        }
    }

    void AddSection(const Sentence& heading, std::span<const Sentence> lines) {
        Add(heading);
        for (const Sentence& line : lines) {
            Add(line);
        }
    }

    LocalizedText Take() { return _text; }

private:
    void Append(std::size_t language, const std::string& text, bool isNewLine) {
        std::string& out = _text[language];
        // The separator goes in front of new text and only when something is there already, so a
        // description neither starts nor ends with one.
        if (!out.empty()) {
            out += isNewLine ? "\n" : " ";
        }
        out += text;
    }

    const LocalizedText& _name;
    LocalizedText _text;
};

// A Fisher-Yates shuffle on a copy, so the word lists stay as they are. It works from the back:
// each slot is swapped with a random one at or before it, itself included, and is not touched
// again.
template <typename T>
std::vector<T> Shuffled(std::span<const T> items, Random& random) {
    std::vector<T> out(items.begin(), items.end());
    for (std::size_t i = out.size(); i > 1; --i) {
        std::swap(out[i - 1],
                  out[static_cast<std::size_t>(random.Int(0, static_cast<int>(i) - 1))]);
    }
    return out;
}

}  // namespace

ItemTextGenerator::ItemTextGenerator(std::uint64_t seed) {
    for (const ContentKindInfo& info : kContentKinds) {
        const KindWords& words = WordLists::For(info.kind);
        std::vector<NamePair> pairs;
        for (std::size_t m = 0; m < words.modifiers.size(); ++m) {
            for (std::size_t n = 0; n < words.nouns.size(); ++n) {
                const std::string english =
                    std::string(words.modifiers[m].english) + " " + words.nouns[n].english;
                // Exclusions are matched against the whole English name, but dropping the pair
                // removes it in all languages.
                const bool isExcluded =
                    std::any_of(words.excludedNames.begin(), words.excludedNames.end(),
                                [&](const char* excluded) { return english == excluded; });
                if (!isExcluded) {
                    pairs.push_back({m, n});
                }
            }
        }
        // Each kind gets its own generator, so adding words to one kind does not reshuffle the
        // names of the others.
        Random random = Random::ForStream(seed, static_cast<std::uint64_t>(info.kind), "names");
        _pairs[static_cast<std::size_t>(info.kind)] =
            Shuffled<NamePair>(std::span<const NamePair>(pairs), random);
    }
}

LocalizedText ItemTextGenerator::Name(ContentKind kind, int ordinal) const {
    if (ordinal < 0) {
        throw std::invalid_argument("item ordinal must not be negative");
    }
    const KindWords& words = WordLists::For(kind);
    const std::vector<NamePair>& pairs = _pairs[static_cast<std::size_t>(kind)];
    // Once every pair is used, the list starts again with a number added. With 100 pairs, ordinal
    // 205 is pair 5 in round 2 and ends in " 3". The list must not be empty, as its size is the
    // divisor.
    const auto round = static_cast<std::size_t>(ordinal) / pairs.size();
    const NamePair& pair = pairs[static_cast<std::size_t>(ordinal) % pairs.size()];
    const Modifier& modifier = words.modifiers[pair.modifier];
    const Noun& noun = words.nouns[pair.noun];
    // The modifier takes the form that agrees with the noun's gender in that language, and it
    // follows the noun in Portuguese and Spanish. Those two use forms 0 and 1 only, so a higher
    // gender index is cut down to 1.
    LocalizedText name = {
        std::string(modifier.english) + " " + noun.english,
        std::string(modifier.russian[GenderIndex(noun.russianGender)]) + " " + noun.russian,
        std::string(noun.portuguese) + " " +
            modifier.portuguese[std::min<std::size_t>(GenderIndex(noun.portugueseGender), 1)],
        std::string(noun.spanish) + " " +
            modifier.spanish[std::min<std::size_t>(GenderIndex(noun.spanishGender), 1)],
    };
    if (round > 0) {
        for (std::string& text : name) {
            text += " " + std::to_string(round + 1);
        }
    }
    return name;
}

LocalizedText ItemTextGenerator::Description(ContentKind kind, const LocalizedText& name,
                                             Random& random, DescriptionLength length) const {
    const KindWords& words = WordLists::For(kind);
    Lines lines(name);
    // Both lists are shuffled before the length is looked at, so short and long texts start with
    // the same draws. Reordering these calls would change the text for a given seed.
    const std::vector<Sentence> features = Shuffled(words.features, random);
    const std::vector<Sentence> closings = Shuffled(words.closings, random);
    lines.Add(random.Pick(words.intros));
    if (length == DescriptionLength::Short) {
        // Up to four features are read by index, so each kind needs at least four of them, and at
        // least one closing.
        const int count = random.Int(2, 4);
        lines.Add(features[0]);
        for (int i = 1; i < count; ++i) {
            lines.Continue(features[static_cast<std::size_t>(i)]);
        }
        if (random.Chance(0.4)) {
            lines.AddSection(WordLists::InstallHeading(), WordLists::InstallStepsBefore());
            lines.Add(words.activationStep);
            lines.Add(WordLists::InstallStepAfter());
        }
        lines.Add(closings[0]);
        return lines.Take();
    }
    // Every part the word lists have, in the order of a real item page.
    const std::size_t half = features.size() / 2;
    lines.Add(features[0]);
    for (std::size_t i = 1; i < half; ++i) {
        lines.Continue(features[i]);
    }
    lines.Add(features[half]);
    for (std::size_t i = half + 1; i < features.size(); ++i) {
        lines.Continue(features[i]);
    }
    lines.Add(WordLists::Compatibility());
    lines.AddSection(WordLists::InstallHeading(), WordLists::InstallStepsBefore());
    lines.Add(words.activationStep);
    lines.Add(WordLists::InstallStepAfter());
    lines.AddSection(WordLists::TipsHeading(), WordLists::Tips());
    lines.AddSection(WordLists::NewsHeading(), WordLists::News());
    lines.Add(WordLists::AboutAuthors());
    lines.Add(closings[0]);
    for (std::size_t i = 1; i < closings.size(); ++i) {
        lines.Continue(closings[i]);
    }
    LocalizedText text = lines.Take();
    // Every language has to reach the minimum on its own. Falling short is the fault of the word
    // lists and not of the caller, hence a logic_error and no padding.
    for (const std::string& language : text) {
        if (Utf16Length(language) < kLongDescriptionMinimum) {
            throw std::logic_error("the word lists are too short for a long description (" +
                                   std::to_string(Utf16Length(language)) + " characters)");
        }
    }
    return text;
}

std::string ItemTextGenerator::Versions(Random& random) const {
    constexpr int last = static_cast<int>(std::size(kVersions)) - 1;
    if (random.Chance(0.15)) {
        // About one item in seven names a single version, one of the last four in the table.
        return kVersions[random.Int(last - 3, last)];
    }
    // The low end stops one short of the last entry, so there is always a later version for the
    // high end and the two never match.
    const int low = random.Int(0, last - 1);
    const int high = random.Int(low + 1, last);
    return std::string(kVersions[low]) + " - " + kVersions[high];
}

std::string ItemTextGenerator::Slug(std::string_view englishName) {
    std::string slug;
    for (char c : englishName) {
        const auto byte = static_cast<unsigned char>(c);
        // The ASCII test keeps out bytes that some locales count as letters. Any run of other
        // characters becomes one hyphen, and none is put at the start: "Lava & Ice!" gives
        // "lava-ice-" here and "lava-ice" after the trim below.
        if (std::isalnum(byte) != 0 && byte < 0x80) {
            slug += static_cast<char>(std::tolower(byte));
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    // A name with no ASCII letters or digits leaves nothing, and the fallback keeps the slug from
    // being empty.
    return slug.empty() ? "item" : slug;
}

std::size_t ItemTextGenerator::Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes have the form 10xxxxxx and are skipped, so each character is counted
        // once, at its first byte. The input is taken to be valid UTF-8.
        if ((byte & 0xC0) != 0x80) {
            units += (byte >= 0xF0) ? 2 : 1;  // a four-byte sequence is a surrogate pair
        }
    }
    return units;
}

}  // namespace tools::make_sample_bucket
