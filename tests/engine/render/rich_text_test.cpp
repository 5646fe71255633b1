/*
 * Checks how a string with tags becomes a list of styled runs, and how plain text and link ranges
 * are derived from those runs. Most cases are rows of one table that compare the whole run list,
 * so a wrong split, style or link id fails alike. The remaining tests cover byte offsets of links
 * and the route that skips tag parsing.
 */
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

using math::Color;

// Run values are listed as text, bold, colour, link id; those left out keep their defaults, so
// {"a"} is unstyled text.
struct ParseCase {
    const char* name;
    const char* source;
    std::vector<RichTextRun> runs;

    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }
};

const Color kRed(1, 0, 0, 1);
// The alpha byte 80 in the tag is hexadecimal, 128 in decimal, hence 128/255 or about 0.5.
const Color kGreenHalf(0, 1, 0, 128.0f / 255.0f);

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, GivesTheRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.source).Runs(), c.runs);
}

// Styles nest: closing the inner colour brings back the outer one, and an unclosed tag lasts to
// the end. Tags that are unknown, malformed or closed without being open stay in the text as
// written, so no input is dropped.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextParseTest,
    ::testing::Values(
        ParseCase{"Plain", "Загрузка…", {{"Загрузка…"}}}, ParseCase{"Empty", "", {}},
        ParseCase{"Bold", "a<b>b</b>c", {{"a"}, {"b", true}, {"c"}}},
        ParseCase{"Colour", "<color=#ff0000>x</color>y", {{"x", false, kRed}, {"y"}}},
        ParseCase{
            "QuotedColourWithAlpha", "<color=\"#00FF0080\">x</color>", {{"x", false, kGreenHalf}}},
        ParseCase{"Link",
                  "see <link=\"terms\">terms</link>.",
                  {{"see "}, {"terms", false, std::nullopt, "terms"}, {"."}}},
        ParseCase{"BareLinkId", "<link=id>x</link>", {{"x", false, std::nullopt, "id"}}},
        ParseCase{"Nested",
                  "<link=\"a\">1<b>2<color=#ff0000>3</color></b></link>",
                  {{"1", false, std::nullopt, "a"},
                   {"2", true, std::nullopt, "a"},
                   {"3", true, kRed, "a"}}},
        ParseCase{"InnerColourWins",
                  "<color=#ff0000><color=#00ff0080>g</color>r</color>",
                  {{"g", false, kGreenHalf}, {"r", false, kRed}}},
        ParseCase{"UnclosedRunsToTheEnd", "<b>bold to the end", {{"bold to the end", true}}},
        ParseCase{"UnknownTagIsText", "<i>x</i>", {{"<i>x</i>"}}},
        ParseCase{"MissingBracketIsText", "a <b x", {{"a <b x"}}},
        ParseCase{"LessThanIsText", "1 < 2 <b>3</b>", {{"1 < 2 "}, {"3", true}}},
        ParseCase{"BadColourIsText", "<color=#ff00>x</color>", {{"<color=#ff00>x</color>"}}},
        ParseCase{"NamedColourIsText", "<color=red>x", {{"<color=red>x"}}},
        ParseCase{"UnmatchedQuoteIsText", "<link=\"a>x", {{"<link=\"a>x"}}},
        ParseCase{"StrayCloseIsText", "x</b>", {{"x</b>"}}},
        ParseCase{"LineBreakTag", "a<br>b", {{"a\nb"}}},
        ParseCase{"TagsIgnoreCase", "<B>x</B>", {{"x", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTest, LinksAreByteRangesOfThePlainText) {
    const RichText text =
        RichText::Parse("Abra <link=\"one\">¿Des<b>car</b>gar?</link> y <link=two>más</link>");
    EXPECT_EQ(text.PlainText(), "Abra ¿Descargar? y más");
    const std::vector<RichTextLink> links = text.Links();
    // Offsets count UTF-8 bytes, not characters: "¿Descargar?" has 11 characters but takes 12
    // bytes, so the first link runs from 5 to 17.
    ASSERT_EQ(links.size(), 2u);
    // A style change inside a link does not split its range.
    EXPECT_EQ(links[0], (RichTextLink{"one", 5, 5 + std::string("¿Descargar?").size()}));
    EXPECT_EQ(text.PlainText().substr(links[1].begin, links[1].end - links[1].begin), "más");
    EXPECT_EQ(links[1].id, "two");
}

TEST(RichTextTest, PlainKeepsTagsAsText) {
    EXPECT_EQ(RichText::Plain("<b>x</b>").PlainText(), "<b>x</b>");
    EXPECT_EQ(RichText::Plain("<b>x</b>").Runs().size(), 1u);
}

}  // namespace
}  // namespace engine::render
