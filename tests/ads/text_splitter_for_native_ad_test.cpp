/*
 * Checks the splitter that cuts a list of texts, one per language, into parts. The number of parts
 * comes from the shortest text: its length divided by the minimum, rounded down, and at least one.
 * Each text then gets its own step, its length divided by that number, and is cut after a line
 * break at or beyond the step. Lengths are in UTF-16 units while the strings hold UTF-8, so
 * several texts here are built to make the two counts differ.
 */
#include "ads/native/text_splitter_for_native_ad.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ads::native {
namespace {

using localization::LanguageId;
using localization::LocalizedString;
using Parts = TextSplitterForNativeAd::Parts;

// The piece may take several bytes, so `times` counts characters rather than bytes.
std::string Repeat(std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// `length` characters of x with a line break every `every` characters (its own position
// counting), so the breaks sit at every−1, 2·every−1, …
std::string Lines(size_t length, size_t every) {
    std::string text(length, 'x');
    // With a break every 100 characters the first lands at index 99 and the next at 199. When
    // `every` exceeds the length the text gets no break.
    for (size_t i = every - 1; i < length; i += every) {
        text[i] = '\n';
    }
    return text;
}

std::string Joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (const auto& piece : pieces) {
        text += piece;
    }
    return text;
}

// Goes through the parts in order, so joining the result gives the text back. A part without the
// language adds nothing, and the number of pieces can therefore be smaller than the number of
// parts.
std::vector<std::string> PiecesOf(const Parts& parts, LanguageId language) {
    std::vector<std::string> pieces;
    for (const auto& part : parts) {
        for (const auto& entry : part) {
            if (entry.Language == language) {
                pieces.push_back(entry.Item);
            }
        }
    }
    return pieces;
}

// A character above U+FFFF takes a surrogate pair in UTF-16, so the emoji and the x make 2 + 1 =
// 3. The two stray bytes form no character and count as one unit each instead of stopping the
// count.
TEST(TextSplitterForNativeAdTest, UTF16LengthCountsTwoUnitsOnlyAboveTheBasicPlane) {
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length(""), 0u);
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length("abc"), 3u);
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length("Привет"), 6u);    // 12 bytes
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length("ação"), 4u);      // 6 bytes
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length("€"), 1u);         // 3 bytes
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length("😀x"), 3u);        // 5 bytes
    EXPECT_EQ(TextSplitterForNativeAd::Utf16Length("\xFF\xC3"), 2u);  // stray bytes
}

TEST(TextSplitterForNativeAdTest, AListIsCutOnlyWhenEveryTextIsTwiceTheMinimum) {
    const struct {
        const char* name;
        std::vector<LocalizedString> texts;
        size_t parts;
    } cases[] = {
        {"empty list", {}, 1},
        {"shortest 1599",
         {{LanguageId::English, Lines(3000, 100)}, {LanguageId::Russian, Lines(1599, 100)}},
         1},
        {"shortest 1600",
         {{LanguageId::English, Lines(3000, 100)}, {LanguageId::Russian, Lines(1600, 100)}},
         2},
        {"shortest 2400 gives three", {{LanguageId::English, Lines(2400, 100)}}, 3},
        // Measured as UTF-16: 1599 Cyrillic letters are 3198 bytes but still too short.
        {"Cyrillic 1599", {{LanguageId::Russian, Repeat("я", 1598) + "\n"}}, 1},
        {"Cyrillic 1600", {{LanguageId::Russian, Repeat("я", 1000) + "\n" + Repeat("я", 599)}}, 2},
        {"800 emoji are 1600 units",
         {{LanguageId::English, Repeat("😀", 500) + "\n" + Repeat("😀", 300)}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a minimum of 800 a shortest text of 1599 gives 1, 1600 gives 2 and 2400 gives 3.
        // The longer English text of 3000 does not raise the number.
        Parts parts = TextSplitterForNativeAd::Split(c.texts, 800);
        ASSERT_EQ(parts.size(), c.parts);
        // A single part holds the list uncut, and an empty list still gives one empty part, so a
        // caller can rely on parts[0].
        if (c.parts == 1) {
            EXPECT_EQ(parts[0], c.texts);  // the list itself
        }
    }
}

TEST(TextSplitterForNativeAdTest, EachTextIsCutAfterTheFirstLineBreakAtOrAfterItsOwnStep) {
    // 2000 and 3500 characters, minimum 800: two parts; steps 1000 and 1750.
    std::string english = Lines(2000, 7);
    // 3500 Cyrillic characters (7000 bytes) with one break at character 1760.
    std::vector<LocalizedString> texts = {
        {LanguageId::English, english},
        {LanguageId::Russian, Repeat("ж", 1760) + "\n" + Repeat("ж", 1739)}};
    ASSERT_EQ(TextSplitterForNativeAd::Utf16Length(texts[1].Item), 3500u);

    Parts parts = TextSplitterForNativeAd::Split(texts, 800);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].size(), 2u);
    ASSERT_EQ(parts[1].size(), 2u);
    EXPECT_EQ(parts[0][0].Language, LanguageId::English);
    EXPECT_EQ(parts[0][1].Language, LanguageId::Russian);
    // The first break at or after 1000 is at 1000 (7 × 143 − 1); it ends piece 0.
    EXPECT_EQ(parts[0][0].Item, english.substr(0, 1001));
    // The line break stays at the end of the piece it closes, so the next piece starts with the
    // character after it.
    EXPECT_EQ(parts[1][0].Item, english.substr(1001));
    // The break at unit 1760 is the first at or after the step of 1750. It ends a piece of 1761
    // units and leaves 1739, together 3500.
    EXPECT_EQ(parts[0][1].Item, Repeat("ж", 1760) + "\n");
    EXPECT_EQ(parts[1][1].Item, Repeat("ж", 1739));
}

TEST(TextSplitterForNativeAdTest, ATextWithoutALineBreakAfterItsFirstStepStaysWholeInPartZero) {
    std::string whole = Lines(700, 100) + std::string(1700, 'y');  // breaks only before 700
    std::vector<LocalizedString> texts = {{LanguageId::English, Lines(2400, 100)},
                                          {LanguageId::Spanish, whole}};
    // Both texts are 2400 units long, which gives three parts and a step of 800. The last break in
    // the Spanish text is at 699, so the search from 800 finds none and the text is not cut.
    Parts parts = TextSplitterForNativeAd::Split(texts, 800);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(PiecesOf(parts, LanguageId::Spanish), std::vector<std::string>{whole});
    // Spanish comes last in part 0 because a part keeps the order of the input list.
    EXPECT_EQ(parts[0].back().Language, LanguageId::Spanish);
    EXPECT_EQ(parts[1].size(), 1u);  // English only
    EXPECT_EQ(parts[2].size(), 1u);
}

TEST(TextSplitterForNativeAdTest, PositionsCountUTF16UnitsAndCutsNeverSplitACharacter) {
    const struct {
        const char* name;
        std::string text;
        std::string firstPiece;
    } cases[] = {
        // Step 800: the break at unit 800 is taken (a byte count would put it at 1600).
        {"Cyrillic", Repeat("я", 800) + "\n" + Repeat("я", 799), Repeat("я", 800) + "\n"},
        // Step 800: the break at unit 799 is before the step, the next one is taken.
        {"Cyrillic, break before the step",
         Repeat("я", 799) + "\n" + Repeat("я", 10) + "\n" + Repeat("я", 789),
         Repeat("я", 799) + "\n" + Repeat("я", 10) + "\n"},
        // 400 emoji are 800 units; the step lands right on the break.
        {"emoji", Repeat("😀", 400) + "\n" + Repeat("a", 799), Repeat("😀", 400) + "\n"},
        // The step falls inside a surrogate pair: the search starts at the next character.
        {"step inside a pair", std::string(799, 'a') + "😀\n" + std::string(798, 'b'),
         std::string(799, 'a') + "😀\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly 1600 units give two parts and a step of 800. In the last case the emoji takes
        // units 799 and 800, so the search moves on to 801, which is the break.
        ASSERT_EQ(TextSplitterForNativeAd::Utf16Length(c.text), 1600u);
        Parts parts = TextSplitterForNativeAd::Split({{LanguageId::Russian, c.text}}, 800);
        ASSERT_EQ(parts.size(), 2u);
        std::vector<std::string> pieces = PiecesOf(parts, LanguageId::Russian);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0], c.firstPiece);
        // Joining the pieces must restore the text byte for byte; a cut inside a character or a
        // dropped break would show here.
        EXPECT_EQ(Joined(pieces), c.text);
    }
}

TEST(TextSplitterForNativeAdTest, PiecesRebuildTheTextEndAtLineBreaksAndNeverOutnumberTheParts) {
    // The intervals run from breaks nearly everywhere to none at all: 1700 puts no break into a
    // text of 1600, which then stays one piece in two parts.
    for (size_t every : {3u, 50u, 401u, 799u, 801u, 1700u}) {
        for (size_t length : {1600u, 2399u, 2400u, 5000u}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", a break every " +
                         std::to_string(every));
            std::string text = Lines(length, every);
            Parts parts = TextSplitterForNativeAd::Split({{LanguageId::English, text}}, 800);
            std::vector<std::string> pieces = PiecesOf(parts, LanguageId::English);
            // Whole division: 2399 gives 2 parts, 2400 gives 3 and 5000 gives 6.
            EXPECT_EQ(parts.size(), length / 800);
            EXPECT_LE(pieces.size(), parts.size());
            EXPECT_EQ(Joined(pieces), text);
            // The last piece is left out because it ends where the text does. The others include a
            // break at or after the step, so they are longer than it: 2399 in two parts has a step
            // of 1199, and a piece cut there has at least 1200 characters.
            for (size_t i = 0; i + 1 < pieces.size(); ++i) {
                EXPECT_EQ(pieces[i].back(), '\n');
                EXPECT_GT(pieces[i].size(), length / parts.size());  // at least step + 1
            }
        }
    }
}

TEST(TextSplitterForNativeAdTest, AMinimumThatIsNotPositiveIsRefused) {
    // An empty list has nothing to cut, yet 0 is still refused, so the minimum is checked whatever
    // the texts are. It also serves as a divisor and must not be zero.
    EXPECT_THROW(TextSplitterForNativeAd::Split({}, 0), std::invalid_argument);
    EXPECT_THROW(TextSplitterForNativeAd::Split({{LanguageId::English, "x"}}, -5),
                 std::invalid_argument);
}

}  // namespace
}  // namespace ads::native
