/*
 * Checks the way instruction texts go from JSON to the blocks a page shows. Parse turns a JSON
 * array into blocks or throws a runtime_error naming the fault, Load reads a file by path and
 * throws as well, and Packaged looks a file up by name and answers a missing one with an empty
 * list and a log entry. Two tests read the app's real assets, so they guard the content as much as
 * the code. The last one turns blocks into templates and reads the step numbers from the names of
 * the created objects.
 */
#include "pages/instructions/instruction_content_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <simdjson.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "localization/language_id.h"
#include "pages/instructions/instruction_block_template.h"
#include "platform/storage/app_folders.h"
#include "support/engine_harness.h"

namespace pages::instructions {
namespace {

namespace fs = std::filesystem;
using localization::LanguageId;
using ::testing::HasSubstr;

TEST(InstructionContentFileTest, ABlockListReadsInOrderWithItsKindsPicturesAndLanguages) {
    const auto blocks = InstructionContentFile::Parse(R"([
        {"Kind": "Heading", "Text": {"English": "Title", "Russian": "Заголовок"}},
        {"Kind": "Step", "Picture": "icon_play", "Text": {"Spanish": "Toca", "English": "Tap"}},
        {"Kind": "Tip", "Text": {"English": "Hint"}},
        {"Kind": "Paragraph", "Text": {"English": "Body"}}])",
                                                      "test.json");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].kind, InstructionBlockKind::Heading);
    EXPECT_EQ(blocks[1].kind, InstructionBlockKind::Step);
    EXPECT_EQ(blocks[2].kind, InstructionBlockKind::Tip);
    EXPECT_EQ(blocks[3].kind, InstructionBlockKind::Paragraph);
    EXPECT_EQ(blocks[1].picture, "icon_play");
    // A block without a Picture member is valid and reads as an empty name.
    EXPECT_EQ(blocks[0].picture, "");
    // Compared as an ordered list: Spanish stays first because the JSON gives it first.
    EXPECT_EQ(blocks[1].texts, (std::vector<localization::LocalizedString>{
                                   {LanguageId::Spanish, "Toca"}, {LanguageId::English, "Tap"}}));
    EXPECT_TRUE(InstructionContentFile::Parse("[]", "empty.json").empty());
}

TEST(InstructionContentFileTest, AFaultyFileIsRejectedNamingTheFileTheBlockAndTheFault) {
    // Pairs a broken document with a part of the message it must cause. Text cut off in the middle
    // is reported like a document that is not an array. Blocks are counted from 0, so a fault in
    // the second one names block 1. An English entry is required, and an unknown language or
    // member is refused even when the rest is valid.
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {R"({"Kind": "Step"})", "not a JSON array"},
        {R"([{"Kind": "Step", "Text": {"English": "a"})", "not a JSON array"},
        {R"([7])", "block 0: not an object"},
        {R"([{"Text": {"English": "a"}}])", "block 0: no Kind"},
        {R"([{"Kind": "Step"}])", "block 0: no Text"},
        {R"([{"Kind": "Video", "Text": {"English": "a"}}])", "Kind is not one of"},
        {R"([{"Kind": 1, "Text": {"English": "a"}}])", "Kind is not one of"},
        {R"([{"Kind": "Tip", "Text": {"English": "a"}}, {"Kind": "Tip", "Text": "a"}])",
         "block 1: Text is not an object"},
        {R"([{"Kind": "Tip", "Text": {"Klingon": "a", "English": "b"}}])", "unknown language"},
        {R"([{"Kind": "Tip", "Text": {"Russian": "а"}}])", "no English entry"},
        {R"([{"Kind": "Tip", "Text": {"English": "a", "English": "b"}}])", "given twice"},
        {R"([{"Kind": "Tip", "Text": {"English": 5}}])", "Text.English is not a text"},
        {R"([{"Kind": "Tip", "Picture": 3, "Text": {"English": "a"}}])", "Picture is not a text"},
        {R"([{"Kind": "Tip", "Txt": {"English": "a"}}])", "unknown member \"Txt\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            InstructionContentFile::Parse(c.json, "broken.json");
            // Reached only when Parse returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("broken.json: "));
            EXPECT_THAT(error.what(), HasSubstr(c.fault));
        }
    }
    EXPECT_THROW(InstructionContentFile::Load("/nonexistent/instructions.json"),
                 std::runtime_error);
}

TEST(InstructionContentFileTest,
     EveryPackagedInstructionStartsWithAHeadingAndSpeaksAllFourLanguages) {
    // Parse itself asks only for English, so this test is the stricter one. The sets are compared
    // for equality: a missing language fails, and so does an extra one.
    const std::set<LanguageId> four = {LanguageId::English, LanguageId::Russian,
                                       LanguageId::Portuguese, LanguageId::Spanish};
    for (const char* kind : {"addon", "world", "skins", "shaders"}) {
        for (const char* length : {"short", "long"}) {
            const std::string name = std::string(kind) + "_" + length;
            SCOPED_TRACE(name);
            // Load rather than Packaged, so a missing or faulty file throws with its reason
            // instead of looking like an empty list.
            const auto blocks = InstructionContentFile::Load(
                platform::storage::AppFolders::Instance().AssetsFolder() / "instructions" /
                (name + ".json"));
            // This has to stop the test when it fails, because front() on an empty list is
            // undefined.
            ASSERT_GE(blocks.size(), 4u);
            EXPECT_EQ(blocks.front().kind, InstructionBlockKind::Heading);
            for (size_t i = 0; i < blocks.size(); ++i) {
                std::set<LanguageId> languages;
                for (const auto& entry : blocks[i].texts) {
                    EXPECT_FALSE(entry.Item.empty()) << "block " << i;
                    languages.insert(entry.Language);
                }
                EXPECT_EQ(languages, four) << "block " << i;
            }
        }
    }
}

// What an instruction quotes (“…” or «…») is a button's label or a message exactly as the app
// shows it in that language, so a renamed button or a reworded message shows up here.
TEST(InstructionContentFileTest, EveryQuoteInAnInstructionIsATextTheAppShows) {
    const fs::path assets = platform::storage::AppFolders::Instance().AssetsFolder();
    std::map<LanguageId, std::set<std::string>> shown;
    for (const char* page : {"addon_page", "open_mod"}) {
        // The parser owns the memory behind the parsed objects and their string views, so it must
        // outlive the loop below. The texts are copied into strings before it goes.
        simdjson::dom::parser parser;
        simdjson::dom::object texts =
            parser.load((assets / "texts" / (std::string(page) + ".json")).string());
        for (auto [key, languages] : texts) {
            simdjson::dom::object byLanguage;
            if (languages.get(byLanguage) != simdjson::SUCCESS) {
                continue;
            }
            for (auto [language, text] : byLanguage) {
                // The index of a name is cast to the language id, so the name table and the enum
                // must keep the same order. A language that matches no name is ignored.
                for (size_t i = 0; i < localization::LanguageIdNames.size(); ++i) {
                    if (localization::LanguageIdNames[i] == language) {
                        shown[static_cast<LanguageId>(i)].insert(
                            std::string(std::string_view(text)));
                    }
                }
            }
        }
    }
    size_t quotes = 0;
    // Picks up new instruction files without a change here. Apart from captions.json, whatever
    // lies in this folder must read as a block list, or Load throws.
    for (const fs::directory_entry& file : fs::directory_iterator(assets / "instructions")) {
        if (file.path().filename() == "captions.json") {
            continue;
        }
        for (const InstructionBlock& block : InstructionContentFile::Load(file.path())) {
            for (const auto& entry : block.texts) {
                for (const auto& [open, close] :
                     {std::pair<std::string_view, std::string_view>{"\u201C", "\u201D"},
                      {"\u00AB", "\u00BB"}}) {
                    for (size_t at = entry.Item.find(open); at != std::string::npos;
                         at = entry.Item.find(open, at + 1)) {
                        // The marks take several bytes in UTF-8, so the whole mark is skipped. In
                        // “Tap “Open”” without its outer quotes the mark is at byte 4, the text
                        // starts at 7 and the closing mark is at 11, which gives the 4 bytes of
                        // Open.
                        const size_t start = at + open.size();
                        const size_t end = entry.Item.find(close, start);
                        ASSERT_NE(end, std::string::npos) << entry.Item;
                        const std::string quote = entry.Item.substr(start, end - start);
                        ++quotes;
                        // A language with no collected texts gets an empty set here, so its quotes
                        // fail the check rather than throw.
                        EXPECT_TRUE(shown[entry.Language].contains(quote))
                            << file.path().filename() << ": " << quote;
                    }
                }
            }
        }
    }
    // Without a lower bound the test would pass when no quote was found at all, for instance after
    // a change of quotation marks.
    EXPECT_GT(quotes, 40u) << "the instructions name the buttons";
}

TEST(InstructionContentFileTest, AMissingPackagedFileGivesAnEmptyListAndOneErrorEntry) {
    // Read once per name, so each run of this test asks for a name of its own.
    static int run = 0;
    const std::string name = "no_such_instruction_" + std::to_string(++run);
    // Must exist before the first call, since only that call logs the error. The second answers
    // from the remembered result, so the count stays at 1.
    engine::core::LogCapture log;
    EXPECT_TRUE(InstructionContentFile::Packaged(name).empty());
    EXPECT_TRUE(InstructionContentFile::Packaged(name).empty());
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, name), 1u);
}

TEST(InstructionBlockTemplateTest, StepsAreNumberedFromOneAgainAfterEachHeading) {
    engine::testing::EngineHarness harness;
    auto block = [](InstructionBlockKind kind) {
        return InstructionBlock{kind, {{LanguageId::English, "text"}}, ""};
    };
    using Kind = InstructionBlockKind;
    // The first Heading is followed by Step 1 and Step 2, as the Paragraph between them does not
    // restart the count. The second Heading does, so its Step is 1 again. Only steps carry a
    // number.
    const auto templates = InstructionBlockTemplate::ForBlocks(
        {block(Kind::Heading), block(Kind::Step), block(Kind::Paragraph), block(Kind::Step),
         block(Kind::Heading), block(Kind::Step), block(Kind::Tip)});
    engine::scene::SceneObject& parent = engine::scene::SceneObject::Create("Content");
    std::vector<std::string> names;
    for (const auto& blockTemplate : templates) {
        names.push_back(engine::scene::Instantiate(blockTemplate, &parent).Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Heading", "Step 1", "Paragraph", "Step 2",
                                               "Heading", "Step 1", "Tip"}));
}

}  // namespace
}  // namespace pages::instructions
