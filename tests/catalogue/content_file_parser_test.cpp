/*
 * Checks the two readers for content files, one for names and one for descriptions with versions.
 * Both take the text of a JSON document and return a list of language entries, and both report a
 * bad document by throwing ContentFileParseError. The tests go from accepted forms through length
 * limits to refused documents, mostly as tables of text and expected result. A last test feeds a
 * public JSON suite to both readers.
 */
#include "catalogue/content_file_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/content_file_parse_error.h"
#include "loaders/loader_test_paths.h"

namespace catalogue {
namespace {

using localization::LanguageId;
using localization::LocalizedString;
namespace fs = std::filesystem;

TEST(ContentFileParserTest, NameFilesGiveTheirListInFileOrder) {
    // Rules behind the rows: member names match in any letter case, unknown members are skipped,
    // and a missing or null Item keeps its entry with an empty text. A repeated member is replaced
    // and not merged, so a "Name" with an entry followed by an empty "name" gives an empty list.
    const struct {
        const char* name;
        const char* json;
        std::vector<LocalizedString> expected;
    } cases[] = {
        {"the format",
         R"({"Name":[{"Language":10,"Item":"Fire Sword"},{"Language":30,"Item":"Огненный меч"}]})",
         {{LanguageId::English, "Fire Sword"}, {LanguageId::Russian, "Огненный меч"}}},
        {"letter case, unknown members, byte-order mark",
         "\xEF\xBB\xBF"
         R"({"author":"x","nAmE":[{"language":28,"ITEM":"Espada","note":[1,{}]}]})",
         {{LanguageId::Portuguese, "Espada"}}},
        {"a missing or null item is empty",
         R"({"Name":[{"Language":34},{"Language":10,"Item":null}]})",
         {{LanguageId::Spanish, ""}, {LanguageId::English, ""}}},
        {"no list", R"({})", {}},
        {"a null list", R"({"Name":null})", {}},
        {"the last of a repeated member", R"({"Name":[{"Language":1}],"name":[]})", {}},
        {"escapes",
         R"({"Name":[{"Language":10,"Item":"a\"b\u00e7\n"}]})",
         {{LanguageId::English, "a\"b\xC3\xA7\n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContentFileParser::ParseAddonName(c.json).Name, c.expected);
    }
}

TEST(ContentFileParserTest, DescriptionFilesGiveTheirTextsAndVersions) {
    // Versions keeps "absent" apart from "empty": a missing or null member gives no value, an
    // empty string gives an empty value. IsVersionsExist treats both as no versions.
    const struct {
        const char* json;
        std::optional<std::string> versions;
        bool isVersionsExist;
    } cases[] = {
        {R"({"Description":[],"Versions":"1.19 - 1.20"})", "1.19 - 1.20", true},
        {R"({"Description":[],"Versions":""})", "", false},
        {R"({"Description":[]})", std::nullopt, false},
        {R"({"versions":null})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        AddonTextFill fill = ContentFileParser::ParseAddonTextFill(c.json);
        EXPECT_EQ(fill.Versions, c.versions);
        EXPECT_EQ(fill.IsVersionsExist(), c.isVersionsExist);
    }
    // Inside the raw string the \n is a JSON escape that the parser turns into a line break; in
    // the expected text below it is already one. Versions stands before Description here, so the
    // order of the members does not matter.
    AddonTextFill fill = ContentFileParser::ParseAddonTextFill(
        R"({"Versions":"1.20","Description":[{"Language":10,"Item":"Line one\nLine two"},)"
        R"({"Language":34,"Item":"Uno"}]})");
    EXPECT_EQ(fill.Description,
              (std::vector<LocalizedString>{{LanguageId::English, "Line one\nLine two"},
                                            {LanguageId::Spanish, "Uno"}}));
}

// Each bad document fails with a message that says where and why.
// Each text is cut after its limit in characters, never inside a character's bytes.
TEST(ContentFileParserTest, OverlongTextsAreCutAtTheirLimitOnACharacterBoundary) {
    // One character of three bytes in UTF-8. It is added after the cut, so a shortened text is one
    // character longer than its limit.
    const std::string ellipsis = "\xE2\x80\xA6";
    // Counting bytes instead of characters would halve the allowed length of such a text, and
    // could cut between the two bytes and leave invalid UTF-8.
    const std::string e = "\xC3\xA9";  // two bytes, one character
    auto repeat = [](const std::string& text, size_t times) {
        std::string out;
        for (size_t i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    const size_t name = ContentFileParser::MaxNameCharacters;
    const size_t description = ContentFileParser::MaxDescriptionCharacters;
    // A text of exactly the limit stays untouched; one character more is dropped and replaced by
    // the ellipsis.
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } names[] = {
        {"at the limit", repeat(e, name), repeat(e, name)},
        {"one over", repeat(e, name + 1), repeat(e, name) + ellipsis},
        {"far over", repeat("W", 300000), repeat("W", name) + ellipsis},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.what);
        // The text goes into the document unescaped, which works because the samples hold no
        // quotes, backslashes or control characters.
        auto parsed = ContentFileParser::ParseAddonName(R"({"Name":[{"Language":10,"Item":")" +
                                                        c.text + R"("}]})");
        ASSERT_EQ(parsed.Name.size(), 1u);
        EXPECT_EQ(parsed.Name[0].Item, c.expected);
    }
    auto fill = ContentFileParser::ParseAddonTextFill(
        R"({"Description":[{"Language":10,"Item":")" + repeat("word ", description) +
        R"("},{"Language":30,"Item":"short"}],"Versions":")" + repeat("1", 5000) + R"("})");
    ASSERT_EQ(fill.Description.size(), 2u);
    // The expected text has description / 5 whole groups of five characters plus the four of
    // "word". That equals the limit only when dividing it by five leaves four: a limit of 14 would
    // give 10 + 4. A changed limit may need another ending here.
    EXPECT_EQ(fill.Description[0].Item, repeat("word ", description / 5) + "word" + ellipsis);
    // The limit counts for each text separately, so a long neighbour does not shorten this one.
    EXPECT_EQ(fill.Description[1].Item, "short");
    EXPECT_EQ(fill.Versions, repeat("1", ContentFileParser::MaxVersionsCharacters) + ellipsis);
}

TEST(ContentFileParserTest, BadDocumentsFailWithAMessageNamingThePlace) {
    // Messages name the kind of file, then the place, then the reason, with positions counted from
    // zero. 10.0 is refused although it equals a valid number, because it is not written as a
    // whole number. 18446744073709551615 is the largest unsigned 64-bit value and would become -1
    // if forced into a signed type, so it must be refused as out of range. A repeated language is
    // reported at the later entry: 30, 10, 30 fails at Name[2].
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"", "addon name file: not valid JSON"},
        {R"({"Name":[)", "addon name file: not valid JSON"},
        {R"({"Name":[],"x":[1,,2]})", "not valid JSON"},  // also inside a member we skip
        {"{\"Name\":[{\"Language\":10,\"Item\":\"\xC3\x28\"}]}", "not valid JSON"},  // not UTF-8
        {R"([{"Language":10}])", "addon name file: expected an object at the top, found an array"},
        {R"({"Name":{"Language":10}})",
         "Name: expected an array of language entries, found an object"},
        {R"({"Name":["English"]})", "Name[0]: expected an object"},
        {R"({"Name":[{"Language":10},null]})", "Name[1]: expected an object"},
        {R"({"Name":[{"Item":"x"}]})", "Name[0]: member \"Language\" is missing"},
        {R"({"Name":[{"Language":"English"}]})",
         "Name[0].Language: expected a language number, found a string"},
        {R"({"Name":[{"Language":10.0}]})", "Name[0].Language: expected a language number"},
        {R"({"Name":[{"Language":43}]})", "Name[0].Language: no language has the number 43"},
        {R"({"Name":[{"Language":-1}]})", "no language has the number -1"},
        {R"({"Name":[{"Language":18446744073709551615}]})", "no language has the number"},
        {R"({"Name":[{"Language":10,"Item":5}]})",
         "Name[0].Item: expected a string or null, found a whole number"},
        {R"({"Name":[{"Language":30,"Item":"a"},{"Language":10},{"Language":30}]})",
         "Name[2]: language Russian (30) is named twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ContentFileParser::ParseAddonName(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const ContentFileParseError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // The same list rules apply to descriptions, but the message must start with this reader's own
    // kind of file.
    const struct {
        const char* json;
        const char* message;
    } descriptionCases[] = {
        {R"({"Versions":1.2})", "addon description file: Versions: expected a string or null"},
        {R"({"Description":[{"Language":10},{"Language":10}]})",
         "Description[1]: language English (10) is named twice"},
        {R"("text")", "addon description file: expected an object at the top, found a string"},
    };
    for (const auto& c : descriptionCases) {
        SCOPED_TRACE(c.json);
        try {
            ContentFileParser::ParseAddonTextFill(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const ContentFileParseError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

std::string ReadBytes(const fs::path& path) {
    // Binary mode hands the bytes over unchanged, with no line-end conversion that could alter a
    // test document.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The public JSON test suite: every n_ case is refused with a message, and no case crashes.
TEST(ContentFileParserTest, TheJsonTestSuiteNeverCrashesEitherReaderAndEveryInvalidCaseIsRefused) {
    fs::path folder = loaders::test::TestDataDir() / "json-test-suite" / "test_parsing";
    // Stops with the folder's path if the test data is absent, before the directory iterator would
    // throw.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    size_t total = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        std::string bytes = ReadBytes(file.path());
        ++total;
        // Both readers get every document, since each has its own entry point.
        for (bool isName : {true, false}) {
            try {
                if (isName) {
                    ContentFileParser::ParseAddonName(bytes);
                } else {
                    ContentFileParser::ParseAddonTextFill(bytes);
                }
                // Reached when the parser returned normally. Names starting with "n" mark
                // documents that are not valid JSON; the others may be accepted, or refused
                // because their shape is wrong.
                EXPECT_NE(name[0], 'n') << "an invalid document was accepted";
            } catch (const ContentFileParseError& error) {
                EXPECT_NE(std::string(error.what()), "");
            }
        }
    }
    // Guards against an empty or partial folder, with which the loop would pass without having
    // tested much.
    EXPECT_GT(total, 300u);
}

}  // namespace
}  // namespace catalogue
