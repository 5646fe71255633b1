/*
 * Lays out texts and checks where lines break, how large they get, where they sit in the box and
 * which link lies under a point. Widths depend on the font, so the cases mostly check relations,
 * such as a narrower box giving more lines, and not fixed pixel numbers. Samples in four languages
 * run through the WrappingTest cases; the remaining tests bring texts of their own. As in the
 * renderer, y grows upwards, so the first line has the highest y.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/font_cache.h"

namespace engine::render {
namespace {

using math::Vector2;

// The default of 20 must stay equal to the size that PreferredHeightStacksLinesByLineSpacing asks
// of FontCache, or the heights compared there would belong to two different fonts.
TextSettings Settings(float size = 20) {
    TextSettings settings;
    settings.fontSize = size;
    return settings;
}

// Steps from character to character to prove that no line was cut inside one. A line that starts
// with a continuation byte or ends before its character is complete is rejected.
bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length of the character: a Cyrillic letter
        // starting with 0xD0 has 110 in front, which is 6 after the shift, so it takes 2 bytes. A
        // continuation byte matches no case and gives 0.
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            // Bytes after the first must have 10 as their top two bits.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A break swallows the space it falls on, so joined lines equal the source text only once the
// spaces are removed from both.
std::string WithoutSpaces(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c != ' ') {
            result += c;
        }
    }
    return result;
}

struct Sample {
    const char* language;
    const char* text;

    friend void PrintTo(const Sample& s, std::ostream* out) { *out << s.language; }
};

class WrappingTest : public ::testing::TestWithParam<Sample> {};

// Real interface texts of the four languages.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, WrappingTest,
    ::testing::Values(
        Sample{"English", "Download the add-on and open it in the game to play with friends."},
        Sample{"Russian", "Загрузка… Скачайте дополнение и откройте его в игре, чтобы играть."},
        Sample{"Portuguese", "Configurações: baixe o complemento e abra-o no jogo à vontade."},
        Sample{"Spanish", "¿Descargar? Descarga el complemento y ábrelo en el juego, señor."}),
    [](const auto& info) { return std::string(info.param.language); });

TEST_P(WrappingTest, NarrowerBoxesGiveMoreLinesThatStayInside) {
    const std::string text = GetParam().text;
    // The widths run from wide to narrow, and each pass must beat the one before in lines and
    // height; starting from 0 also makes the first pass prove that there is at least one line.
    size_t previousLines = 0;
    float previousHeight = 0;
    for (float width : {2000.0f, 300.0f, 150.0f}) {
        SCOPED_TRACE(width);
        const TextLayout layout = TextLayout::Build(text, Settings(), {width, 500});
        EXPECT_GT(layout.LineCount(), previousLines);
        for (const TextLine& line : layout.Lines()) {
            EXPECT_LE(line.rect.width, width);
        }
        for (const std::string& line : layout.LineTexts()) {
            EXPECT_TRUE(IsValidUtf8(line)) << line;
            EXPECT_FALSE(line.ends_with(" ")) << "a space at a break takes no room";
        }
        // Breaking only drops spaces: no letter is lost or doubled.
        const std::vector<std::string> lines = layout.LineTexts();
        EXPECT_EQ(WithoutSpaces(std::accumulate(lines.begin(), lines.end(), std::string())),
                  WithoutSpaces(text));
        // Measuring and laying out must agree: PreferredSize has to report the height that Build
        // really takes at this width.
        const float height = TextLayout::PreferredSize(text, Settings(), width).y;
        EXPECT_GT(height, previousHeight);
        EXPECT_FLOAT_EQ(height, layout.ContentSize().y);
        previousLines = layout.LineCount();
        previousHeight = height;
    }
    EXPECT_EQ(TextLayout::Build(text, Settings(), {2000, 500}).LineCount(), 1u);
}

// Each measure rounds to a whole pixel: a line filled by adding up its words one by one could be
// drawn a few pixels wider than its box. At every size and width, no line is.
TEST_P(WrappingTest, LinesStayInsideTheirBoxAsDrawnAtEverySize) {
    // Doubling the text gives more lines, and so more chances for rounding to push one over the
    // edge.
    const std::string text = std::string(GetParam().text) + " " + GetParam().text;
    // Counted and checked once at the end: with 47 sizes and 41 widths there are 1927 layouts per
    // language, and a check per line could flood the output.
    int tooWide = 0;
    for (float size = 14; size <= 60; size += 1) {
        for (float width = 240; width <= 520; width += 7) {
            const TextLayout layout = TextLayout::Build(text, Settings(size), {width, 2000});
            for (const TextLine& line : layout.Lines()) {
                tooWide += line.rect.width > width ? 1 : 0;
            }
            EXPECT_LE(layout.ContentSize().x, width);
        }
    }
    EXPECT_EQ(tooWide, 0);
}

TEST_P(WrappingTest, WordsAreNotSplitWhenTheyFit) {
    const std::string text = GetParam().text;
    const TextLayout layout = TextLayout::Build(text, Settings(), {150, 500});
    std::vector<std::string> words;
    std::string word;
    // The space added at the end makes the loop store the last word as well.
    for (char c : text + " ") {
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // Every line is a run of whole words of the text.
    for (const std::string& line : layout.LineTexts()) {
        std::string rest = line;
        while (!rest.empty()) {
            // When no space is left, find gives npos and substr takes the whole remainder, which
            // ends the loop. A piece cut out of a longer word is not in the list and fails.
            const size_t space = rest.find(' ');
            const std::string piece = rest.substr(0, space);
            EXPECT_NE(std::find(words.begin(), words.end(), piece), words.end()) << piece;
            rest = space == std::string::npos ? "" : rest.substr(space + 1);
        }
    }
}

TEST(TextLayoutTest, AWordWiderThanTheBoxIsSplitBetweenCharacters) {
    for (const std::string word : {"Supercalifragilistic", "Достопримечательности",
                                   "Configuraçõesàéíóú", "ñññññññññññññññ"}) {
        SCOPED_TRACE(word);
        const TextLayout layout = TextLayout::Build(word, Settings(), {60, 500});
        ASSERT_GT(layout.LineCount(), 1u);
        std::string joined;
        for (const std::string& line : layout.LineTexts()) {
            EXPECT_TRUE(IsValidUtf8(line)) << line;
            EXPECT_FALSE(line.empty());
            joined += line;
        }
        // Unlike a break at a space, a split inside a word drops nothing, so the pieces must join
        // to exactly the original word.
        EXPECT_EQ(joined, word);
        for (const TextLine& line : layout.Lines()) {
            EXPECT_LE(line.rect.width, 60);
        }
    }
}

// The long word must not start beside the first "ok", but the last "ok" may share a line with the
// word's final piece, hence the exact check at the front and only ends_with at the back.
TEST(TextLayoutTest, OnlyTheLongWordMovesToItsOwnLines) {
    const TextLayout layout =
        TextLayout::Build("ok Достопримечательности ok", Settings(), {90, 500});
    const std::vector<std::string> lines = layout.LineTexts();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "ok");
    EXPECT_TRUE(lines.back().ends_with("ok"));
}

// Each line has to take at least one character even if that is too wide; otherwise a narrow box
// would leave the text with no way to advance.
TEST(TextLayoutTest, EvenOneCharacterWiderThanTheBoxGetsALine) {
    const TextLayout layout = TextLayout::Build("WW", Settings(40), {5, 500});
    EXPECT_EQ(layout.LineTexts(), (std::vector<std::string>{"W", "W"}));
}

// The word is written in pieces because a hex escape takes in every hex digit after it, and "e" is
// one: "\x81e" would be read as a single escape.
TEST(TextLayoutTest, CombiningAccentsStayWithTheirLetter) {
    // "e" followed by U+0301 is one character on screen.
    const std::string word =
        "e\xCC\x81"
        "e\xCC\x81"
        "e\xCC\x81"
        "e\xCC\x81"
        "e\xCC\x81";
    const TextLayout layout = TextLayout::Build(word, Settings(30), {25, 500});
    for (const std::string& line : layout.LineTexts()) {
        EXPECT_FALSE(line.starts_with("\xCC\x81")) << "an accent starts a line";
    }
}

TEST(TextLayoutTest, ExplicitBreaksAlwaysEndALine) {
    // A width of 0 sets no limit, so only the written breaks count. "\r\n" is one break, and the
    // final "\n" opens an empty fifth line.
    const TextLayout layout = TextLayout::Build("one\ntwo\r\nthree<br>four\n", Settings(), {0, 0});
    EXPECT_EQ(layout.LineTexts(), (std::vector<std::string>{"one", "two", "three", "four", ""}));
    TextSettings plain = Settings();
    // With rich text off, the tag is ordinary text and breaks nothing.
    plain.isRichText = false;
    EXPECT_EQ(TextLayout::Build("a<br>b", plain, {0, 0}).LineCount(), 1u);
}

TEST(TextLayoutTest, PreferredHeightStacksLinesByLineSpacing) {
    const float one = TextLayout::PreferredSize("a", Settings(), 0).y;
    const float three = TextLayout::PreferredSize("a\nb\nc", Settings(), 0).y;
    const auto font = FontCache::Get("", 20, false);
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(one, float(font->Height()));
    // The first line takes the font's height and each further line one line skip, so three lines
    // need two skips; a spacing of 2 below doubles those to four.
    EXPECT_FLOAT_EQ(three, float(font->Height() + 2 * font->LineSkip()));
    TextSettings spaced = Settings();
    spaced.lineSpacing = 2;
    EXPECT_FLOAT_EQ(TextLayout::PreferredSize("a\nb\nc", spaced, 0).y,
                    float(font->Height() + 4 * font->LineSkip()));
    // Empty text takes no room at all, not the height of one line.
    EXPECT_EQ(TextLayout::PreferredSize("", Settings(), 100), Vector2(0, 0));
}

TEST(TextLayoutTest, PreferredWidthIsTheWidestLineUpToTheWidth) {
    const Vector2 free = TextLayout::PreferredSize("short\na much longer line", Settings(), 0);
    const Vector2 bounded = TextLayout::PreferredSize("short\na much longer line", Settings(), 80);
    // The free width must exceed 80, or the limit would change nothing and the two checks below
    // would prove little.
    EXPECT_GT(free.x, 80);
    EXPECT_LE(bounded.x, 80);
    EXPECT_GT(bounded.y, free.y);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const Vector2 box(300, 200);
    auto lineRect = [&](HorizontalAlignment h, VerticalAlignment v) {
        TextSettings settings = Settings();
        settings.horizontalAlignment = h;
        settings.verticalAlignment = v;
        return TextLayout::Build("Español", settings, box).Lines().front().rect;
    };
    const math::Rect topLeft = lineRect(HorizontalAlignment::Left, VerticalAlignment::Top);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    // The top of the box is at y 200, so a line aligned to the top touches it with YMax, and one
    // aligned to the bottom has its y at 0.
    EXPECT_FLOAT_EQ(topLeft.YMax(), box.y);
    const math::Rect centre = lineRect(HorizontalAlignment::Center, VerticalAlignment::Middle);
    EXPECT_NEAR(centre.Center().x, 150, 0.5f);
    EXPECT_NEAR(centre.Center().y, 100, 0.5f);
    const math::Rect bottomRight = lineRect(HorizontalAlignment::Right, VerticalAlignment::Bottom);
    EXPECT_FLOAT_EQ(bottomRight.XMax(), box.x);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
}

TEST(TextLayoutTest, LinkAtFindsTheLinkUnderAPoint) {
    const TextLayout layout = TextLayout::Build(
        "Read the <link=\"https://example.org/privacy\">privacy policy</link> first.\n"
        "Then <b>accept</b>.",
        Settings(), {1000, 200});
    const TextLine& first = layout.Lines().front();
    const GlyphRun* link = nullptr;
    const GlyphRun* plain = nullptr;
    // Each pointer keeps the last run of its kind, so plain ends up on the text after the link,
    // and link on the run whose text is checked below.
    for (const GlyphRun& run : first.runs) {
        (run.linkId.empty() ? plain : link) = &run;
    }
    ASSERT_NE(link, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(link->text, "privacy policy");
    EXPECT_EQ(layout.LinkAt(link->rect.Center()), "https://example.org/privacy");
    EXPECT_EQ(layout.LinkAt(plain->rect.Center()), "");
    EXPECT_EQ(layout.LinkAt(layout.Lines()[1].rect.Center()), "");
    EXPECT_EQ(layout.LinkAt({-5, -5}), "");
}

TEST(TextLayoutTest, ALinkWrappedOverTwoLinesIsFoundOnBoth) {
    const TextLayout layout =
        TextLayout::Build("<link=\"l\">una política de privacidad</link>", Settings(), {120, 200});
    ASSERT_GE(layout.LineCount(), 2u);
    // The text is a single link, so the centre of each line must lie on it; a link area kept for
    // just one of the lines would fail here.
    for (const TextLine& line : layout.Lines()) {
        EXPECT_EQ(layout.LinkAt(line.rect.Center()), "l");
    }
}

TEST(TextLayoutTest, FitFontSizeIsTheLargestThatFits) {
    const std::string text = "Скачайте дополнение и откройте его в игре";
    const Vector2 box(200, 60);
    const float size = TextLayout::FitFontSize(text, Settings(), box, 8, 60);
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 60);
    // The size found fits and one a single step larger does not, which together make it the
    // largest.
    EXPECT_LE(TextLayout::PreferredSize(text, Settings(size), box.x).y, box.y);
    EXPECT_GT(TextLayout::PreferredSize(text, Settings(size + 1), box.x).y, box.y);
    // The result stays within the limits: text that would fit at more than 40 gives 40, and a box
    // too small for the text still gives the lower limit of 8, so a caller cannot tell from the
    // result alone that the text fits.
    EXPECT_EQ(TextLayout::FitFontSize("x", Settings(), {500, 500}, 8, 40), 40);
    EXPECT_EQ(TextLayout::FitFontSize(text, Settings(), {20, 5}, 8, 40), 8);
}

}  // namespace
}  // namespace engine::render
