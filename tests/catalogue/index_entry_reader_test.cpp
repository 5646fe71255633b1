/*
 * Feeds single index entries through IndexParser and checks how their optional members are read:
 * kind, names, date, size and hashes. A wrong optional member costs only itself and one logged
 * error, and the entry stays. Dates are also tested directly through ParseIsoDate, since their
 * many forms need no entry around them.
 */
#include "catalogue/index_entry_reader.h"

#include <gtest/gtest.h>

#include "catalogue/index_parser.h"
#include "engine/core/log.h"

namespace catalogue {
namespace {

using localization::LanguageId;

// The whole entry, so that its storage keeps the views alive.
AddonPageDataKeys ParseOne(const std::string& members) {
    // The members are appended behind ImageKeys, so a non-empty argument has to begin with a
    // comma. ImageKeys is always given because an entry without it logs an error of its own, which
    // would upset the tests that count errors.
    const auto entries =
        IndexParser::Parse(R"([{"AddonKey":"a.pack","ImageKeys":[])" + members + "}]");
    EXPECT_EQ(entries.size(), 1u) << "the entry is kept";
    // EXPECT_ does not stop the helper, so an empty list needs its own answer; entries[0] would be
    // undefined.
    return entries.empty() ? AddonPageDataKeys{} : entries[0];
}

TEST(IndexEntryReaderTest, ReadsTheOptionalMembers) {
    const AddonPageDataKeys keys = ParseOne(
        R"(,"kind":"skin","NAMES":[{"Language":10,"Item":"Red Samurai"},{"Language":30,
           "Item":"Красный самурай"},{"Language":28,"Item":null}],"Updated":"2026-03-01",
           "AddonSize":1234567890123,"AddonSha256":")" +
        std::string(64, 'A') + "\"");
    const IndexEntry& entry = keys.Optional;
    EXPECT_EQ(entry.Kind, ContentKind::Skin);
    // Three names go in and two come out: the one whose Item is null is left out and costs nothing
    // else.
    EXPECT_EQ(entry.Names, (std::vector<IndexName>{{LanguageId::English, "Red Samurai"},
                                                   {LanguageId::Russian, "Красный самурай"}}));
    // 2026-03-01 is day 20513 after 1970-01-01, and 20513 * 86400 = 1772323200 seconds, midnight
    // UTC.
    EXPECT_EQ(entry.Updated, 1772323200);
    // Larger than 32 bits can hold, so a size cut down on its way through the reader would show
    // here.
    EXPECT_EQ(entry.AddonSize, 1234567890123u);
    // Written with capitals and kept in lower case, so hashes can later be compared as plain text.
    EXPECT_EQ(entry.AddonSha256, std::string(64, 'a'));
    EXPECT_EQ(ParseOne(R"(,"Kind":"texture pack","Names":null,"Updated":null)").Optional,
              IndexEntry{})
        << "an unknown kind is none; null is left out";
}

TEST(IndexEntryReaderTest, ReadsTheSmallFilesHashesByTheirPlace) {
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    const AddonPageDataKeys keys =
        ParseOne(R"(,"AddonNameFileSha256":")" + a + R"(","previewimagesha256":")" +
                 std::string(64, 'B') + R"(","ImageSha256s":[null,")" + a + R"("])");
    EXPECT_EQ(keys.Sha256At(AddonPageDataKeys::Name), a);
    EXPECT_EQ(keys.Sha256At(AddonPageDataKeys::Description), "");
    EXPECT_EQ(keys.Sha256At(AddonPageDataKeys::Preview), b) << "any letter case, kept lower";
    // A null keeps its place in the list. If it were dropped, the hash after it would move up and
    // be checked against the wrong image.
    EXPECT_EQ(keys.Sha256At(AddonPageDataKeys::FirstImage), "") << "null: none";
    EXPECT_EQ(keys.Sha256At(AddonPageDataKeys::FirstImage + 1), a);
    EXPECT_EQ(keys.Sha256At(AddonPageDataKeys::FirstImage + 2), "") << "past the list: none";
    EXPECT_TRUE(ParseOne("").Optional.FileSha256s.empty()) << "no hashes, no list";
}

TEST(IndexEntryReaderTest, AWrongMemberIsDroppedWithOneErrorNamingEntryAndMember) {
    struct Case {
        const char* member;
        std::string json;
    };
    // A row spoils one member. Some values have the right type but a wrong content: February 30,
    // or 64 characters of which the last is no hex digit.
    const std::vector<Case> cases = {
        {"Kind", R"("Kind":3)"},
        {"Names", R"("Names":"Red Samurai")"},
        {"Names", R"("Names":[{"Language":"en","Item":"x"}])"},
        {"Names", R"("Names":[{"Language":10,"Item":"a"},{"Language":10,"Item":"b"}])"},
        {"Names", R"("Names":[{"Item":"a"}])"},
        {"Updated", R"("Updated":20260301)"},
        {"Updated", R"("Updated":"2026-02-30")"},
        {"Updated", R"("Updated":"yesterday")"},
        {"AddonSize", R"("AddonSize":-1)"},
        {"AddonSize", R"("AddonSize":12.5)"},
        {"AddonSize", R"("AddonSize":"12")"},
        {"AddonSha256", R"("AddonSha256":"abc")"},
        {"AddonSha256", R"("AddonSha256":")" + std::string(63, '0') + "g\""},
        {"AddonNameFileSha256", R"("AddonNameFileSha256":7)"},
        {"DescriptionSha256", R"("DescriptionSha256":"abc")"},
        {"PreviewImageSha256", R"("PreviewImageSha256":[")" + std::string(64, '0') + "\"]"},
        {"ImageSha256s", R"("ImageSha256s":")" + std::string(64, '0') + "\""},
        {"ImageSha256s", R"("ImageSha256s":[")" + std::string(64, '0') + R"(", 5])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::core::LogCapture log;
        // A good Kind goes first to show that it survives an error in another member. In the Kind
        // row the member therefore occurs twice, and the wrong later value leaves None, not the
        // earlier World.
        const AddonPageDataKeys keys = ParseOne(R"(,"Kind":"world",)" + c.json);
        const IndexEntry& entry = keys.Optional;
        EXPECT_EQ(entry.Kind,
                  c.member == std::string("Kind") ? ContentKind::None : ContentKind::World);
        EXPECT_EQ(entry.Names, std::vector<IndexName>{});
        EXPECT_FALSE(entry.Updated || entry.AddonSize || entry.AddonSha256);
        for (uint32_t place = 0; place < 5; ++place) {
            EXPECT_EQ(entry.FileSha256At(place), "") << place;
        }
        EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 1u);
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error,
                                      std::string("entry [0], member ") + c.member),
                  1u);
    }
}

TEST(IndexEntryReaderTest, ReadsIsoDatesAndDateTimes) {
    // 12:30 adds 45000 seconds to midnight: 1772323200 + 45000 = 1772368200. A zone offset is
    // taken off to reach UTC, so +03:00 subtracts 10800 and -0130 adds 5400; the fraction .250 is
    // dropped. Text without a zone counts as UTC.
    const std::vector<std::pair<const char*, std::optional<int64_t>>> cases = {
        {"1970-01-01", 0},
        {"2024-02-29", 1709164800},
        {"2026-03-01T12:30", 1772368200},
        {"2026-03-01T12:30:15Z", 1772368215},
        {"2026-03-01T12:30:15.250+03:00", 1772368215 - 3 * 3600},
        {"2026-03-01 12:30:15-0130", 1772368215 + 5400},
        {"2023-02-29", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-03-01T25:00", std::nullopt},
        {"2026-03-01T12:30+3", std::nullopt},
        {"2026-3-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Compares optionals, so the valid result 0 for 1970-01-01 is kept apart from a date that
        // could not be read.
        EXPECT_EQ(IndexEntryReader::ParseIsoDate(text), expected);
    }
}

}  // namespace
}  // namespace catalogue
