#pragma once

#include <array>
#include <span>

#include "content_kind.h"

namespace tools::make_sample_bucket {

enum class Gender { Masculine, Feminine, Neuter };

// A noun of an item's name with its grammatical gender in each language, so that the modifier
// agrees with it ("Каменный замок", "Каменная башня"; "Ilha Perdida", "Castelo Perdido").
struct Noun {
    const char* english;
    const char* russian;  // lower case: the Russian name is written in sentence case
    Gender russianGender;
    const char* portuguese;
    Gender portugueseGender;
    const char* spanish;
    Gender spanishGender;
};

// A modifier with its forms by gender. English and Russian put it before the noun; Portuguese
// and Spanish after it ("Stone Castle", "Каменный замок", "Castelo de Pedra", "Castillo de
// Piedra").
struct Modifier {
    const char* english;
    std::array<const char*, 3> russian;     // masculine, feminine, neuter
    std::array<const char*, 2> portuguese;  // masculine, feminine
    std::array<const char*, 2> spanish;     // masculine, feminine
};

// One sentence in English, Russian, Portuguese and Spanish; "{name}" stands for the item's name
// in the same language. Sentences name the item only in the nominative, inside quotes, so no
// sentence depends on the name's gender or case.
using Sentence = std::array<const char*, 4>;

struct KindWords {
    std::span<const Noun> nouns;
    std::span<const Modifier> modifiers;
    // English names of pairs that read oddly ("Flying Airship"); they are never made.
    std::span<const char* const> excludedNames;
    std::span<const Sentence> intros;
    std::span<const Sentence> features;
    std::span<const Sentence> closings;
    // The step of the install list that differs by kind.
    Sentence activationStep;
};

// The word lists of the sample catalogue, written for it in four languages.
class WordLists {
public:
    static const KindWords& For(ContentKind kind);

    static const Sentence& InstallHeading();
    static std::span<const Sentence> InstallStepsBefore();  // steps 1 and 2
    static const Sentence& InstallStepAfter();              // the last step, after the kind's own
    static const Sentence& TipsHeading();
    static std::span<const Sentence> Tips();
    static const Sentence& NewsHeading();
    static std::span<const Sentence> News();
    static const Sentence& AboutAuthors();
    static const Sentence& Compatibility();
};

}  // namespace tools::make_sample_bucket
