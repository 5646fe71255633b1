/*
 * Checks IndexParser on whole documents, from tiny literals to generated ones with 100000 entries.
 * Errors fall into three grades: a refused key is noted in its entry, a required member of the
 * wrong type costs that entry, and text that is no JSON array throws IndexParseError for the whole
 * document. The first two are logged with the entry's number, so most tests hold a LogCapture
 * while they parse. Large inputs are there because order, numbering and shuffling must come out
 * the same when a document is read in parts.
 */
#include "catalogue/index_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "catalogue/index_parse_error.h"
#include "catalogue/list_shuffle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "loaders/key_path.h"
#include "loaders/loader_test_paths.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;

// Opened in binary mode so that line ends and odd bytes reach the parser unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GoodCase {
    const char* name;
    std::string json;
    std::vector<AddonPageDataKeys> expected;
};

TEST(IndexParserTest, ReadsEntriesByMemberNameInAnyLetterCase) {
    // The fields are filled by position: name, description, preview, the list of images, then the
    // addon. The shorter initialisers below leave the first ones empty to reach the last.
    AddonPageDataKeys full{
        "a/name.txt", "a/description.txt", "a/icon.png", {"a/1.png", "a/2.png"}, "a/addon.mcpack"};
    AddonPageDataKeys onlyImages;
    std::vector<GoodCase> cases = {
        {"empty array", "[]", {}},
        {"exact names",
         R"([{"AddonNameFileKey":"a/name.txt","DescriptionKey":"a/description.txt",
              "PreviewImageKey":"a/icon.png","ImageKeys":["a/1.png","a/2.png"],
              "AddonKey":"a/addon.mcpack"}])",
         {full}},
        {"other letter case and order",
         R"([{"addonkey":"a/addon.mcpack","IMAGEKEYS":["a/1.png","a/2.png"],
              "previewImageKey":"a/icon.png","descriptionkey":"a/description.txt",
              "ADDONNAMEFILEKEY":"a/name.txt"}])",
         {full}},
        {"unknown members ignored, whatever they hold",
         R"([{"ImageKeys":[],"Extra":{"deep":[1,2,{"x":null}]},"AddonKeys":5,"Addon":true}])",
         {onlyImages}},
        {"null and missing strings stay none",
         R"([{"AddonKey":null,"ImageKeys":[]}])",
         {onlyImages}},
        {"a member given twice keeps the last value",
         R"([{"AddonKey":"first","addonKey":"second","ImageKeys":["x"],"imagekeys":[]}])",
         {AddonPageDataKeys{{}, {}, {}, {}, "second"}}},
        {"utf-8 byte-order mark and text outside ASCII",
         "\xEF\xBB\xBF[{\"AddonKey\":\"v12/СКР/ключ.zip\",\"ImageKeys\":[\"\\u00e9.png\"]}]",
         {AddonPageDataKeys{{}, {}, {}, {"\xC3\xA9.png"}, "v12/СКР/ключ.zip"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IndexParser::Parse(c.json), c.expected);
    }
}

// The number in the key is the entry's place in the document, so a swapped or lost entry shows as
// a wrong number.
TEST(IndexParserTest, KeepsEveryEntryInDocumentOrder) {
    std::string json = "[";
    for (int i = 0; i < 50; ++i) {
        json += (i ? "," : "") + std::string(R"({"AddonKey":"k)") + std::to_string(i) +
                R"(","ImageKeys":[]})";
    }
    json += "]";
    auto entries = IndexParser::Parse(json);
    ASSERT_EQ(entries.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(entries[i].AddonKey, "k" + std::to_string(i));
    }
}

TEST(IndexParserTest, AnEntryKeepsItsKeysReadableAfterTheListAndTheTextAreGone) {
    AddonPageDataKeys kept;
    {
        std::string json =
            R"([{"AddonKey":"v12/a/Some Addon.mcaddon","ImageKeys":["v12/a/0.png"]}])";
        auto entries = IndexParser::Parse(json);
        // The copy has to carry the storage its views point into, because the list it came from is
        // destroyed at the end of the block.
        kept = entries[0];
        // Overwrites the text before it is freed: a view that still pointed into it would read a
        // row of x, whereas freed memory might by chance still hold the old key.
        json.assign(json.size(), 'x');
    }
    EXPECT_EQ(kept.AddonKey, "v12/a/Some Addon.mcaddon");
    EXPECT_EQ(kept.ImageKeys, std::vector<std::string_view>{"v12/a/0.png"});
}

struct BadCase {
    const char* name;
    std::string json;
    std::string messageFragment;
};

// A missing list and a null one are treated alike: the entry stays, with no images and one error.
// A list of another type costs the whole entry, as a later test shows.
TEST(IndexParserTest, AnEntryWithoutScreenshotKeysIsKeptWithNoneAndOneLogEntry) {
    engine::core::LogCapture log;
    const auto entries =
        IndexParser::Parse(R"([{"AddonKey":"a.pack","ImageKeys":["a.png"]},{"AddonKey":"b.pack"},)"
                           R"({"AddonKey":"c.pack","ImageKeys":null}])");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].ImageKeys.size(), 1u);
    EXPECT_TRUE(entries[1].ImageKeys.empty());
    EXPECT_TRUE(entries[2].ImageKeys.empty());
    EXPECT_EQ(entries[1].AddonKey, "b.pack");
    EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 2u);
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "entry [1] has no ImageKeys"), 1u);
}

// Every key is checked once while the index is read: a refused one keeps its text, is noted in
// its entry (so no loader is ever pointed at it) and leaves one error entry naming it, its
// entry and its member.
TEST(IndexParserTest, RefusedKeysAreNotedInTheirEntryAndLoggedOnce) {
    engine::core::LogCapture log;
    const auto entries = IndexParser::Parse(
        R"([{"AddonNameFileKey":"v12/a/name.txt","ImageKeys":["v12/a/0.png"],"AddonKey":"a.pack"},)"
        R"({"AddonNameFileKey":"../../name.txt","PreviewImageKey":"v12/b/icon.png",)"
        R"("ImageKeys":["v12/b/0.png","/etc/passwd"],"AddonKey":"v12\\b.pack"}])");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].IsChecked);
    EXPECT_TRUE(entries[0].RefusedSlots.empty());
    EXPECT_TRUE(entries[1].IsChecked);
    // Slots are listed in slot order and not in the order of the document, where AddonKey comes
    // after the images. FirstImage + 1 is the second image, "/etc/passwd".
    EXPECT_EQ(entries[1].RefusedSlots,
              (std::vector<uint32_t>{AddonPageDataKeys::Name, AddonPageDataKeys::Addon,
                                     AddonPageDataKeys::FirstImage + 1}));
    // The refused text stays readable in the entry; RefusedSlots is what tells that it must not be
    // used.
    EXPECT_EQ(entries[1].AddonNameFileKey, "../../name.txt");
    using engine::core::LogLevel;
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    for (const char* expected :
         {"refused content key \"../../name.txt\": it contains a \"..\" segment "
          "(catalogue index entry [1], AddonNameFileKey)",
          "\"v12\\b.pack\": it contains a backslash (catalogue index entry [1], AddonKey)",
          "\"/etc/passwd\": it is an absolute path (catalogue index entry [1], ImageKeys[1])"}) {
        EXPECT_EQ(log.CountContaining(LogLevel::Error, expected), 1u) << expected;
    }
}

// Keys close to the line between safe and refused, with the bad character early, late or past
// the first eight bytes: each is refused exactly when the key check refuses it, with one error
// entry, and an odd but safe key is kept.
TEST(IndexParserTest, KeysNearTheEdgeAreRefusedExactlyAsTheKeyCheckRefusesThem) {
    using namespace std::string_literals;
    // 255 bytes is the longest a single segment may be: followed by "/a.png" it passes, with
    // ".png" joined to it the segment has 259 bytes and is refused.
    const std::string segment255(255, 's');
    // Many short segments test the length of the whole key apart from that of a segment. The loop
    // stops at 158 * 7 = 1106 bytes, and "x.png" makes it 1111, which is refused.
    std::string shortSegments;
    while (shortSegments.size() < 1100) {
        shortSegments += "folder/";
    }
    shortSegments += "x.png";
    // The bad byte sits at different depths, such as the 4th, 11th, 16th and 24th, so a check that
    // takes several bytes at a time is tested in its later steps and in its remainder. The key
    // with a zero byte needs the s suffix: without it the literal would end there and be a
    // harmless key. The 301-byte tail begins with "r/"; one byte less would begin with a slash and
    // be refused for that.
    const struct {
        std::string key;
        bool isRefused;
    } cases[] = {
        {"v12/items/item-000001/addon_name.txt", false},
        {"", true},
        {"..", true},
        {"a/..", true},
        {"../a", true},
        {"abcdefgh/../ijklmnop.png", true},
        {"a..b/c...d/.e/...", false},
        {".", true},
        {"a/.", true},
        {"a/", true},
        {"/abs.png", true},
        {"abcdefghijklmnop\\q.png", true},
        {"abc\x01.png", true},
        {"abcdefghij\x1F.png", true},
        {"abcdefghijklmno\x7F", true},
        {"abcdefghijklmnopqrstuvw\x7F.png", true},
        {"abcdefghijk\x00.png"s, true},
        {"caf\xC3\xA9/\xE2\x82\xAC \xF0\x9F\x98\x80.png", false},
        {segment255 + ".png", true},
        {segment255 + "/a.png", false},
        {shortSegments.substr(shortSegments.size() - 301), false},
        {shortSegments, true},
    };
    // Writes a key as the inside of a JSON string, where raw control characters, quotes and
    // backslashes are not allowed. 0x7F is allowed there and passes through as it is.
    auto escaped = [](const std::string& key) {
        std::string json;
        // Unsigned on purpose: where char is signed, the UTF-8 byte 0xC3 would be negative, count
        // as below 0x20 and be escaped wrongly.
        for (unsigned char c : key) {
            if (c < 0x20 || c == '"' || c == '\\') {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04X", c);
                json += code;
            } else {
                json += static_cast<char>(c);
            }
        }
        return json;
    };
    std::string json = "[";
    for (const auto& c : cases) {
        json += (json.size() > 1 ? "," : "") + std::string(R"({"ImageKeys":[],"AddonKey":")") +
                escaped(c.key) + "\"}";
    }
    json += "]";
    engine::core::LogCapture log;
    const auto entries = IndexParser::Parse(json);
    ASSERT_EQ(entries.size(), std::size(cases));
    size_t refused = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = cases[i].key;
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << loaders::KeyPath::Quote(key));
        // The text has to come through unchanged for refused keys too, including the empty one.
        EXPECT_EQ(entries[i].AddonKey.value_or(""), key);
        // The table is checked against KeyPath::Check and the parser against the table, so the
        // parser cannot drift away from the check without a failure here.
        EXPECT_EQ(loaders::KeyPath::Check(key).has_value(), cases[i].isRefused);
        EXPECT_EQ(entries[i].RefusedSlots, cases[i].isRefused
                                               ? std::vector<uint32_t>{AddonPageDataKeys::Addon}
                                               : std::vector<uint32_t>{});
        refused += cases[i].isRefused ? 1 : 0;
    }
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "refused content key"), refused);
}

// A whole catalogue of hostile keys is read like any other: one refusal per key, and the entries.
TEST(IndexParserTest, AHundredThousandEntriesOfHostileKeysGiveOneRefusalPerKey) {
    constexpr int kEntries = 100000;
    std::string json = "[";
    for (int i = 0; i < kEntries; ++i) {
        const std::string n = std::to_string(i);
        json += i ? "," : "";
        // All five keys are refused, each in its own way. For entry 7 they decode to "../7",
        // "/d/7", "p\7", "s/../7" and "7/".
        json += R"({"AddonNameFileKey":"../)" + n + R"(","DescriptionKey":"/d/)" + n +
                R"(","PreviewImageKey":"p\\)" + n + R"(","ImageKeys":["s/../)" + n +
                R"("],"AddonKey":")" + n + R"(/"})";
    }
    json += "]";
    engine::core::LogCapture log;
    const auto entries = IndexParser::Parse(json);
    ASSERT_EQ(entries.size(), static_cast<size_t>(kEntries));
    // The last entry is looked at to show that noting refusals did not stop somewhere on the way.
    EXPECT_EQ(entries[kEntries - 1].RefusedSlots.size(), 5u);
    // Five refusals for each of 100000 entries make 500000 log entries: none may be merged or
    // dropped for their number.
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "refused content key"),
              5u * kEntries);
}

// A large index is read in parts side by side: the entries still come in document order, the
// broken ones left out, and the error entries are written in that order too, each naming its
// entry.
TEST(IndexParserTest, ALargeIndexKeepsItsOrderAndWritesItsErrorsInOrder) {
    constexpr int kEntries = 40000;
    std::string json = "[";
    std::vector<std::string> expectedErrors;
    // Holds the document numbers of the entries that should survive. After the first broken one
    // they part from the places in the result: place 500 holds entry 501.
    std::vector<int> kept;
    for (int i = 0; i < kEntries; ++i) {
        const std::string n = std::to_string(i);
        json += i ? "," : "";
        // Entries 500, 1500 and so on have a number as AddonKey and are left out: 40 of the 40000,
        // which leaves 39960.
        if (i % 1000 == 500) {
            json += R"({"AddonKey":5,"ImageKeys":[]})";
            expectedErrors.push_back("entry [" + n + "], member AddonKey");
            continue;
        }
        kept.push_back(i);
        if (i % 1000 == 250) {
            json += R"({"AddonKey":"../)" + n + R"(","ImageKeys":[],"Kind":7})";
            // The error about Kind is expected first although AddonKey stands earlier in the text,
            // because the refusal of a key is written after the errors of its entry's members.
            // With the broken entries this makes 40 + 2 * 40 = 120 errors.
            expectedErrors.push_back("entry [" + n + "], member Kind");
            expectedErrors.push_back("entry [" + n + "], AddonKey");
        } else {
            json += R"({"AddonKey":"k/)" + n + R"(","ImageKeys":["s/)" + n + R"("]})";
        }
    }
    json += "]";
    engine::core::LogCapture log;
    const auto entries = IndexParser::Parse(json);
    ASSERT_EQ(entries.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string n = std::to_string(kept[i]);
        const bool isHostile = kept[i] % 1000 == 250;
        // ASSERT_ stops at the first wrong place; one shift would otherwise print a failure for
        // each of the thousands of entries after it.
        ASSERT_EQ(entries[i].AddonKey, (isHostile ? "../" : "k/") + n) << "place " << i;
        EXPECT_EQ(entries[i].RefusedSlots.size(), isHostile ? 1u : 0u) << "place " << i;
    }
    std::vector<std::string> errors;
    // Only errors are compared; lines of other levels may stand between them.
    for (const engine::core::LogEntry& entry : log.Entries()) {
        if (entry.level == engine::core::LogLevel::Error) {
            errors.push_back(entry.text);
        }
    }
    ASSERT_EQ(errors.size(), expectedErrors.size());
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(expectedErrors[i]), std::string::npos)
            << errors[i] << " should name " << expectedErrors[i];
    }
}

// Entries read straight into their shuffled places end where the shuffle of the parsed list
// puts them, for the same seed; also when broken entries are left out, which changes the
// shuffle's length.
TEST(IndexParserTest, AShuffledReadGivesTheShuffleOfTheParsedEntries) {
    // Builds the document for one row. With brokenEvery at 0 the modulo is never evaluated, which
    // would divide by zero. With 50 entries and 7, entries 3, 10 and so on to 45 are broken, and
    // 43 remain to be shuffled.
    auto document = [](int count, int brokenEvery) {
        std::string json = "[";
        for (int i = 0; i < count; ++i) {
            json += i ? "," : "";
            json += brokenEvery != 0 && i % brokenEvery == 3
                        ? R"({"AddonKey":[],"ImageKeys":[]})"
                        : R"({"AddonKey":"k/)" + std::to_string(i) + R"(","ImageKeys":[]})";
        }
        return json + "]";
    };
    const struct {
        const char* name;
        int count;
        int brokenEvery;
    } cases[] = {
        {"empty", 0, 0},          {"one entry", 1, 0}, {"small", 50, 0},
        {"small, broken", 50, 7}, {"large", 30000, 0}, {"large, broken", 30000, 4999},
        {"all broken", 40, 1},
    };
    for (const auto& c : cases) {
        // Two seeds, so that an order which ignored the seed could not match both.
        for (uint32_t seed : {5u, 77u}) {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            engine::core::LogCapture log;
            const std::string json = document(c.count, c.brokenEvery);
            std::vector<AddonPageDataKeys> expected = IndexParser::Parse(json);
            // Created anew for each round: a generator that had already given numbers would be at
            // another point of its sequence than the one ParseShuffled starts from the bare seed.
            engine::core::Random random(seed);
            ListShuffle::Shuffle(expected, random);
            const std::vector<AddonPageDataKeys> shuffled = IndexParser::ParseShuffled(json, seed);
            ASSERT_EQ(shuffled.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(shuffled[i].AddonKey, expected[i].AddonKey) << "place " << i;
            }
        }
    }
}

// A broken entry between good ones: it alone is left out, with one error entry naming it and
// the member, and the entries around it keep their order.
TEST(IndexParserTest, AnEntryOfTheWrongShapeIsSkippedWithOneErrorNamingIt) {
    struct SkipCase {
        const char* name;
        std::string entry;
        std::string messageFragment;
    };
    // The message names the member in its standard spelling even when the document wrote it in
    // lower case. A null is allowed for the whole image list but not for one key inside it.
    const std::vector<SkipCase> cases = {
        {"wrong type of a string member", R"({"AddonKey":5,"ImageKeys":[]})",
         "entry [1], member AddonKey: expected a string or null, found a whole number"},
        {"wrong type in other letter case", R"({"previewimagekey":{},"ImageKeys":[]})",
         "entry [1], member PreviewImageKey: expected a string or null, found an object"},
        {"screenshot keys not an array", R"({"ImageKeys":"a.png"})",
         "entry [1], member ImageKeys: expected an array of strings, found a string"},
        {"a screenshot key that is not a string", R"({"ImageKeys":["a.png",null]})",
         "entry [1], member ImageKeys[1]: expected a string, found null"},
        {"an entry that is not an object", "[]", "entry [1]: expected an object, found an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::core::LogCapture log;
        // The broken entry always stands in the middle, so its number is 1, and a parser that
        // stopped at it would lose "c.pack".
        const auto entries =
            IndexParser::Parse(R"([{"AddonKey":"a.pack","ImageKeys":["a.png"]},)" + c.entry +
                               R"(,{"AddonKey":"c.pack","ImageKeys":["c.png"]}])");
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].AddonKey, "a.pack");
        EXPECT_EQ(entries[1].AddonKey, "c.pack");
        EXPECT_EQ(entries[1].ImageKeys, (std::vector<std::string_view>{"c.png"}));
        EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 1u);
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, c.messageFragment), 1u)
            << "the entry and member are named";
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "skipped"), 1u);
    }
}

TEST(IndexParserTest, AScreenshotKeyNamedTwiceInAnEntryIsKeptOnceAtItsFirstPlace) {
    // The list names "b.png", then "a.png" and "b.png" 200 times, then "c.png": 402 names that
    // come down to three, in the order of their first appearance.
    std::string many = R"([{"ImageKeys":["b.png")";
    for (int i = 0; i < 200; ++i) {
        many += R"(,"a.png","b.png")";
    }
    many += R"(,"c.png"]},{"ImageKeys":["a.png","a.png"]}])";
    const auto entries = IndexParser::Parse(many);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ImageKeys, (std::vector<std::string_view>{"b.png", "a.png", "c.png"}));
    EXPECT_EQ(entries[1].ImageKeys, (std::vector<std::string_view>{"a.png"}))
        << "the same key in another entry is that entry's own";

    // More keys than are searched in place: a repeat of an early key and of a late one.
    std::string list;
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {
        texts.push_back("s/" + std::to_string(i) + ".png");
        list += (i ? ",\"" : "\"") + texts.back() + "\"";
    }
    // The repeats cover the first key, one from the middle and the last one twice. 45 keys are
    // listed and the 40 distinct ones remain, in their first order.
    for (int i : {0, 39, 17, 3, 39}) {
        list += ",\"" + texts[i] + "\"";
    }
    const auto longList = IndexParser::Parse("[{\"ImageKeys\":[" + list + "]}]");
    ASSERT_EQ(longList.size(), 1u);
    EXPECT_EQ(longList[0].ImageKeys, std::vector<std::string_view>(texts.begin(), texts.end()));
}

// A syntax error anywhere refuses the whole document, even behind a good entry: once the text is
// no JSON there is no telling what the rest means, so no partial list is returned.
TEST(IndexParserTest, RefusesADocumentThatIsNoIndexWithAClearMessage) {
    // Extra is a member the parser ignores, yet its content still has to be valid JSON. In the
    // last row C3 opens a two-byte UTF-8 character, and 28 cannot continue one.
    std::vector<BadCase> cases = {
        {"a document that is an object", R"({"ImageKeys":[]})",
         "expected an array of entries, found an object"},
        {"a document that is a string", R"("[]")", "expected an array of entries, found a string"},
        {"a syntax error inside a member we skip", R"([{"ImageKeys":[],"Extra":[1,,2]}])",
         "not valid JSON"},
        {"a syntax error after a good entry", R"([{"ImageKeys":[]},{"AddonKey":})",
         "not valid JSON"},
        {"trailing garbage", R"([] x)", "not valid JSON"},
        {"truncated document", R"([{"ImageKeys":["a.png")", "not valid JSON"},
        {"empty text", "", "not valid JSON"},
        {"invalid UTF-8 in a key", "[{\"AddonKey\":\"\xC3\x28\",\"ImageKeys\":[]}]",
         "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            IndexParser::Parse(c.json);
            // Reached only when Parse returned. Exceptions other than IndexParseError are not
            // caught and fail the test too.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const IndexParseError& error) {
            EXPECT_NE(std::string(error.what()).find(c.messageFragment), std::string::npos)
                << error.what();
        }
    }
}

// Every case of the public JSON test suite: n_ refused, y_ either an index or a shape error,
// i_ either way; never another kind of failure and never a crash.
TEST(IndexParserTest, JsonTestSuiteCasesGiveAnIndexOrAClearError) {
    fs::path folder = loaders::test::TestDataDir() / "json-test-suite" / "test_parsing";
    // Checked first because directory_iterator throws on a missing folder, which would hide the
    // plain message.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    size_t refused = 0;
    size_t total = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        std::string bytes = ReadBytes(file.path());
        ++total;
        try {
            auto entries = IndexParser::Parse(bytes);
            // The first letter of the file's name tells the expected verdict; reaching this line
            // means that the document was read without an exception.
            EXPECT_NE(name[0], 'n') << "an invalid document was accepted";
        } catch (const IndexParseError& error) {
            EXPECT_NE(std::string(error.what()), "");
            ++refused;
        }
    }
    // Without these two counts an empty or half-copied folder would let the test pass without
    // having tried anything.
    EXPECT_GT(total, 300u);
    EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace catalogue
