/*
 * Runs the addon-bucket command-line tool and checks its exit code, its printed text and the files
 * it leaves behind. Tests that need a source tree write the two-item one from WriteCleanSource
 * into a TempDir, build a bucket from it through Bucket, and then inspect or spoil the result. The
 * expected file counts, sizes, keys and entry order come from that tree, so a change to it moves
 * numbers in several tests. Exit codes are part of what is tested: 0 for success, 1 for a problem
 * in the data or a refused operation, 2 for a wrong command line.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <simdjson.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/content_file_parser.h"
#include "catalogue/index_parser.h"
#include "engine/core/log.h"
#include "tool_process.h"

namespace tools_tests {
namespace {

namespace fs = std::filesystem;

std::string ToolBinary() {
    return ToolPath("bucket", "addon-bucket").string();
}

// The arguments come by value because the tool's own path is put in front of them; callers pass
// only what follows the program name.
ToolResult Bucket(std::vector<std::string> args) {
    args.insert(args.begin(), ToolBinary());
    return RunTool(args);
}

// The ASSERT macros return from this helper only, not from the calling test, and they need it to
// return void. The shade goes into the red channel, so two calls of the same size but another
// shade give pictures that both decode and yet differ in their bytes, which the tests of replaced
// pictures rely on.
void WritePicture(const fs::path& path, int width, int height, std::uint8_t shade) {
    fs::create_directories(path.parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, 80, 200));
    // The extension alone picks the format: exactly ".jpg" gives a JPEG, everything else a PNG.
    const bool isJpeg = path.extension() == ".jpg";
    const int result =
        isJpeg ? IMG_SaveJPG(surface, path.c_str(), 80) : IMG_SavePNG(surface, path.c_str());
    // Freed before the assertion below, which would otherwise leave the function with the surface
    // still allocated.
    SDL_FreeSurface(surface);
    ASSERT_EQ(result, 0) << IMG_GetError();
}

// A PNG signature and header that claim 9000 × 9000 pixels: the app refuses it undecoded.
std::string HugePngHeader() {
    const unsigned char bytes[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                   13,   'I',  'H', 'D', 'R',  0,    0,    0x23, 0x28, 0, 0,
                                   0x23, 0x28, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    // The length is passed explicitly because the header contains zero bytes; a string built from
    // the pointer alone would end at the first of them.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The text is pasted into the JSON without escaping, so it must not contain quotes or backslashes.
// Language 10 is the English entry; the second language is there so that tests can see that more
// than one name is carried over.
std::string NameFile(const std::string& english) {
    return R"({"Name": [{"Language": 10, "Item": ")" + english +
           R"("}, {"Language": 30, "Item": "Замок"}]})";
}

// Only an English entry, unlike NameFile, and a Versions member beside it.
std::string DescriptionFile(const std::string& english) {
    return R"({"Description": [{"Language": 10, "Item": ")" + english +
           R"("}], "Versions": "1.20 - 1.21"})";
}

// Two items: a world with two screenshots and an item.json, and one without kind or pictures.
void WriteCleanSource(const fs::path& source) {
    // The kind given in item.json below puts this item under v12/worlds in the bucket. The two
    // screenshots become scr/0.jpg and scr/1.png: numbered from zero in name order, each with its
    // own extension.
    const fs::path castle = source / "stone-castle";
    WriteAll(castle / "name.json", NameFile("Stone Castle"));
    WriteAll(castle / "description.json", DescriptionFile("A castle of stone."));
    WritePicture(castle / "preview.png", 48, 27, 10);
    WritePicture(castle / "screenshots" / "1-gate.jpg", 64, 36, 20);
    WritePicture(castle / "screenshots" / "2-hall.png", 64, 36, 30);
    WriteAll(castle / "item.json", R"({"Kind": "world", "Updated": "2024-05-01T10:30:00Z"})");
    // These 20 bytes are the AddonSize that the build, check and upgrade tests expect, and the
    // build test hashes the same text with sha256sum. Change the text in all of these places or in
    // none.
    WriteAll(castle / "stone-castle.worldpack", "castle archive bytes");
    // A file that must not reach the bucket; the clean build test looks for its absence.
    WriteAll(castle / ".DS_Store", "skipped");

    // Without an item.json this item lands under v12/items and its index entry has no Kind. It
    // sorts before stone-castle, so it is entry [0] of the index although it is written second.
    const fs::path sky = source / "night-sky";
    WriteAll(sky / "name.json", NameFile("Night Sky"));
    WriteAll(sky / "description.json", DescriptionFile("Stars."));
    WritePicture(sky / "preview.jpg", 48, 27, 40);
    WriteAll(sky / "night-sky.shaderpack", "sky archive bytes");
}

// Maps each regular file, by its path relative to root, to its modification time; folders are left
// out. Comparing two such maps therefore catches added and removed files as well as rewritten
// ones.
std::map<fs::path, fs::file_time_type> FileTimes(const fs::path& root) {
    std::map<fs::path, fs::file_time_type> times;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            times[fs::relative(entry.path(), root)] = entry.last_write_time();
        }
    }
    return times;
}

TEST(AddonBucketBuildTest, EachFaultOfASourceTreeIsNamedWithItsFile) {
    // One way to break the clean source: spoil gets the source root, and the tool must then name
    // the file and print the message fragment.
    struct Case {
        const char* fault;
        std::function<void(const fs::path&)> spoil;
        std::string file;     // relative to the source
        std::string message;  // a fragment of the problem's text
    };
    // Each spoil breaks one thing, since the build runs without --keep-going and stops at its
    // first problem. Some cases are subtle: the huge PNG header sits in a file called preview.jpg,
    // 2024-02-30 has the right form but is no real day, and a missing preview is reported as
    // preview.png although the file removed was preview.jpg.
    const std::vector<Case> cases = {
        {"bad JSON", [](auto& s) { WriteAll(s / "night-sky/name.json", R"({"Name": [)"); },
         "night-sky/name.json", "not valid JSON"},
        {"language twice",
         [](auto& s) {
             WriteAll(s / "stone-castle/description.json",
                      R"({"Description": [{"Language": 10, "Item": "a"},
                                          {"Language": 10, "Item": "b"}]})");
         },
         "stone-castle/description.json", "named twice"},
        {"no English entry",
         [](auto& s) {
             WriteAll(s / "night-sky/name.json", R"({"Name": [{"Language": 30, "Item": "Небо"}]})");
         },
         "night-sky/name.json", "no English"},
        {"picture that does not decode",
         [](auto& s) { WriteAll(s / "stone-castle/screenshots/2-hall.png", "not a picture"); },
         "stone-castle/screenshots/2-hall.png", "Cannot decode"},
        {"picture larger than the app accepts",
         [](auto& s) { WriteAll(s / "night-sky/preview.jpg", HugePngHeader()); },
         "night-sky/preview.jpg", "9000x9000"},
        {"key the app refuses", [](auto& s) { fs::rename(s / "night-sky", s / "night\\sky"); },
         "night\\sky/name.json", "backslash"},
        {"two files with one key",
         [](auto& s) {
             // An item file keeps its own name in its key, while name.json is published as
             // addon_name.txt. The renamed item file therefore asks for
             // v12/items/night-sky/addon_name.txt, the key the name file already has.
             fs::rename(s / "night-sky/night-sky.shaderpack", s / "night-sky/addon_name.txt");
         },
         "night-sky/addon_name.txt", "also the key of"},
        {"member of the wrong type",
         [](auto& s) { WriteAll(s / "stone-castle/item.json", R"({"Kind": 3})"); },
         "stone-castle/item.json", "Kind: expected a string, found a whole number"},
        {"date that is not ISO 8601",
         [](auto& s) { WriteAll(s / "stone-castle/item.json", R"({"Updated": "2024-02-30"})"); },
         "stone-castle/item.json", "not an ISO 8601 date"},
        {"no item file", [](auto& s) { fs::remove(s / "night-sky/night-sky.shaderpack"); },
         "night-sky", "no item file"},
        {"no preview", [](auto& s) { fs::remove(s / "night-sky/preview.jpg"); },
         "night-sky/preview.png", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new folder for each case, so one case's damage cannot show up in the next and the
        // output folder does not exist before the build.
        TempDir dir;
        const fs::path source = dir.Path() / "source";
        const fs::path out = dir.Path() / "out";
        WriteCleanSource(source);
        c.spoil(source);
        const ToolResult result = Bucket({"build", source.string(), out.string()});
        EXPECT_EQ(result.exitCode, 1) << result.out;
        // The ": " after the path pins down where it ends. Without it the expected "night-sky" of
        // the missing item file would also match a problem reported for night-sky/name.json.
        EXPECT_NE(result.err.find((source / c.file).string() + ": "), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(out)) << "a source with a problem must write nothing";
    }
}

// Uses a bucket that was built successfully first, so the test can also show that a failed build
// leaves earlier output alone, with and without --keep-going.
TEST(AddonBucketBuildTest, KeepGoingListsEveryProblemAndTheDefaultStopsAtTheFirst) {
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    const fs::path out = dir.Path() / "out";
    WriteCleanSource(source);
    ASSERT_EQ(Bucket({"build", source.string(), out.string()}).exitCode, 0);
    const auto before = FileTimes(out);
    // Two faults in two different items: the default run must count 1 and stop, the --keep-going
    // run must list both and count 2.
    WriteAll(source / "night-sky/name.json", "{");
    WriteAll(source / "stone-castle/preview.png", "not a picture");

    const ToolResult first = Bucket({"build", source.string(), out.string()});
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_NE(first.err.find("1 problem found (stopped at the first"), std::string::npos)
        << first.err;

    const ToolResult all = Bucket({"build", "--keep-going", source.string(), out.string()});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_NE(all.err.find("night-sky/name.json: "), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("stone-castle/preview.png: "), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("2 problems found"), std::string::npos) << all.err;
    // The bucket built before stays as it was.
    EXPECT_EQ(FileTimes(out), before);
}

// Follows one clean build through each reader of a bucket: the app's parsers, a plain JSON parser
// for the optional members, gunzip for the compressed copies and the tool's own check command.
TEST(AddonBucketBuildTest, CleanTreeGivesABucketTheAppLoadsAndCheckPasses) {
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    const fs::path out = dir.Path() / "out";
    WriteCleanSource(source);
    const ToolResult built = Bucket({"build", source.string(), out.string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;

    // Through the app's own parsers, without one log entry about a skipped member.
    const engine::core::LogCapture log;
    const std::string index = ReadAll(out / "v12/objectsList.json");
    // The log capture above has to exist before this call, because the count of 0 below is meant
    // to cover what parsing logs.
    const std::vector<catalogue::AddonPageDataKeys> entries = catalogue::IndexParser::Parse(index);
    EXPECT_EQ(log.Count(), 0u);
    ASSERT_EQ(entries.size(), 2u);
    const catalogue::AddonPageDataKeys& sky = entries[0];  // source folders in name order
    const catalogue::AddonPageDataKeys& castle = entries[1];
    EXPECT_EQ(*castle.AddonNameFileKey, "v12/worlds/stone-castle/addon_name.txt");
    EXPECT_EQ(castle.ImageKeys,
              (std::vector<std::string_view>{"v12/worlds/stone-castle/scr/0.jpg",
                                             "v12/worlds/stone-castle/scr/1.png"}));
    EXPECT_EQ(*sky.PreviewImageKey, "v12/items/night-sky/icon.jpg");
    // A key doubles as the file's path below the bucket folder, so it can be appended to out
    // directly.
    EXPECT_EQ(ReadAll(out / std::string(*castle.AddonKey)), "castle archive bytes");
    EXPECT_EQ(catalogue::ContentFileParser::ParseAddonName(
                  ReadAll(out / std::string(*castle.AddonNameFileKey)))
                  .Name.front()
                  .Item,
              "Stone Castle");
    EXPECT_FALSE(fs::exists(out / "v12/worlds/stone-castle/.DS_Store"));

    // The optional members, read as written.
    simdjson::dom::parser parser;
    // The elements point into memory owned by the parser, so it must outlive them and must not
    // parse another document while they are in use. A parse error throws here, as the result is
    // converted straight to an element.
    simdjson::dom::element json = parser.parse(index);
    simdjson::dom::element castleJson = json.at(1);
    EXPECT_EQ(std::string_view(castleJson["Kind"]), "world");
    EXPECT_EQ(std::string_view(castleJson["Updated"]), "2024-05-01T10:30:00Z");
    EXPECT_EQ(std::string_view(castleJson["Names"].at(0)["Item"]), "Stone Castle");
    // The length of "castle archive bytes": 6 + 1 + 7 + 1 + 5 characters.
    EXPECT_EQ(std::uint64_t(castleJson["AddonSize"]), 20u);
    // sha256 of "castle archive bytes", from the command line's sha256sum.
    const ToolResult sum =
        RunTool({"/bin/sh", "-c", "printf 'castle archive bytes' | sha256sum | cut -c1-64"});
    // cut keeps the 64 hex digits but ends its output with a newline, hence the one added to the
    // expected side. printf adds none to the input, so the hash covers exactly the 20 bytes of the
    // item file.
    EXPECT_EQ(std::string(std::string_view(castleJson["AddonSha256"])) + "\n", sum.out);
    // An item without a kind has no Kind member at all, rather than an empty or null one.
    EXPECT_TRUE(json.at(0)["Kind"].error() == simdjson::NO_SUCH_FIELD);

    // gzip copies that gunzip gives back as the files.
    for (const char* key : {"v12/objectsList.json", "v12/worlds/stone-castle/description.txt"}) {
        // The -c option writes to standard output and keeps the .gz file; plain gunzip would
        // replace it and change the bucket before the check below.
        const ToolResult gunzip =
            RunTool({"/bin/sh", "-c", "gunzip -c '" + (out / key).string() + ".gz'"});
        EXPECT_EQ(gunzip.out, ReadAll(out / key)) << key;
    }

    const ToolResult check = Bucket({"check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("checked 2 items: no problems"), std::string::npos);
}

// Builds three times into the same folder and compares the tool's own counts with the modification
// times on disk, so a file that is rewritten with equal bytes is noticed too.
TEST(AddonBucketBuildTest, SecondBuildRewritesNothingAndALaterOneOnlyWhatChanged) {
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    const fs::path out = dir.Path() / "out";
    WriteCleanSource(source);
    const ToolResult first = Bucket({"build", source.string(), out.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The 16 files: 8 for the castle (name and description with a gzip copy each, preview, two
    // screenshots, item file), 6 for the night sky (the same without screenshots), and the index
    // with its gzip copy.
    EXPECT_NE(first.out.find("16 files written, 0 unchanged, 0 removed"), std::string::npos)
        << first.out;
    // Back-date every file, so that a rewrite shows even within the file system's time grain.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& [file, time] : FileTimes(out)) {
        fs::last_write_time(out / file, past);
    }
    // Taken after the back-dating, so that the second build is compared with the old times and not
    // with those of the first build.
    const auto before = FileTimes(out);

    const ToolResult second = Bucket({"build", source.string(), out.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("0 files written, 16 unchanged, 0 removed"), std::string::npos)
        << second.out;
    EXPECT_EQ(FileTimes(out), before);

    // A new name: its file, its gzip copy and the index with its copy change; an item that
    // left the source takes its files with it.
    WriteAll(source / "stone-castle/name.json", NameFile("Granite Castle"));
    fs::remove_all(source / "night-sky");
    const ToolResult third = Bucket({"build", source.string(), out.string()});
    ASSERT_EQ(third.exitCode, 0) << third.err;
    // Written are the castle's name file, the index and the gzip copy of each: 4. Of the castle's
    // 8 files the other 6 are unchanged, and the night sky's 6 are removed, which accounts for all
    // 16.
    EXPECT_NE(third.out.find("4 files written, 6 unchanged, 6 removed"), std::string::npos)
        << third.out;
    const auto after = FileTimes(out);
    // The emptied folder has to go as well, not just the files in it; the night sky was the only
    // item under v12/items.
    EXPECT_FALSE(fs::exists(out / "v12/items"));
    EXPECT_NE(after.at("v12/worlds/stone-castle/addon_name.txt"), past);
    EXPECT_EQ(after.at("v12/worlds/stone-castle/scr/0.jpg"), past);
    EXPECT_EQ(Bucket({"check", out.string()}).exitCode, 0);
}

// Builds a clean bucket, then spoils it the way a hand edit or a half sync would.
TEST(AddonBucketCheckTest, EachFaultOfAFinishedBucketIsNamedWithItsFile) {
    // As in the build test, but spoil gets the root of a finished bucket and file is relative to
    // that.
    struct Case {
        const char* fault;
        std::function<void(const fs::path&)> spoil;
        std::string file;  // relative to the bucket
        std::string message;
    };
    // Replaces the first occurrence of a text in the index. The text must match the writer's
    // output to the letter, including the space after each colon; if it is absent, the assertion
    // ends this lambda only and the bucket stays as built.
    auto editIndex = [](const fs::path& out, const std::string& from, const std::string& to) {
        std::string index = ReadAll(out / "v12/objectsList.json");
        const size_t at = index.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        index.replace(at, from.size(), to);
        WriteAll(out / "v12/objectsList.json", index);
        // The gzip copy still holds the old index. It is removed so that the edit itself is the
        // fault, without a stale copy being reported as well.
        fs::remove(out / "v12/objectsList.json.gz");
    };
    // Entry numbers in the messages follow the index order: [0] is the night sky, [1] the castle.
    // Where a picture is replaced, the new one has the old size and decodes, so that only its hash
    // can give it away.
    const std::vector<Case> cases = {
        {"member of the wrong type",
         [&](auto& b) { editIndex(b, "\"AddonSize\": 20", "\"AddonSize\": \"20\""); },
         "v12/objectsList.json", "entry [1], member AddonSize: expected a whole number"},
        {"entry the app skips",
         [&](auto& b) {
             editIndex(b, "\"AddonKey\": \"v12/items/night-sky/night-sky.shaderpack\"",
                       "\"AddonKey\": 7");
         },
         "v12/objectsList.json", "entry [0], member AddonKey: expected a string"},
        {"key the app refuses",
         [&](auto& b) {
             editIndex(b, "\"v12/items/night-sky/icon.jpg\"", "\"v12/items/../../secret.jpg\"");
         },
         "v12/objectsList.json", "\"..\" segment"},
        {"key named twice",
         [&](auto& b) {
             // The second screenshot is pointed at the castle's preview, a file that exists, so
             // the complaint is about the repeated key and not about a missing file.
             editIndex(b, "\"v12/worlds/stone-castle/scr/1.png\"",
                       "\"v12/worlds/stone-castle/icon.png\"");
         },
         "v12/objectsList.json", "is also named by"},
        {"missing file", [](auto& b) { fs::remove(b / "v12/worlds/stone-castle/scr/0.jpg"); },
         "v12/worlds/stone-castle/scr/0.jpg", "missing"},
        {"item file changed after the index",
         [](auto& b) { WriteAll(b / "v12/worlds/stone-castle/stone-castle.worldpack", "x"); },
         "v12/worlds/stone-castle/stone-castle.worldpack", "the index says AddonSize 20"},
        {"stale gzip copy",
         [](auto& b) {
             // The gzip copy is left in place on purpose: it now unpacks to the old description.
             WriteAll(b / "v12/items/night-sky/description.txt",
                      DescriptionFile("Stars, rewritten."));
         },
         "v12/items/night-sky/description.txt.gz", "does not hold the bytes"},
        {"names that differ from the name file",
         [](auto& b) {
             WriteAll(b / "v12/items/night-sky/addon_name.txt", NameFile("Day Sky"));
             // Without its old gzip copy the name file is consistent in itself, and what remains
             // wrong is the index, which still carries the old name.
             fs::remove(b / "v12/items/night-sky/addon_name.txt.gz");
         },
         "v12/objectsList.json", "entry [0], member Names: differs"},
        {"picture that does not decode",
         [](auto& b) { WriteAll(b / "v12/items/night-sky/icon.jpg", "not a picture"); },
         "v12/items/night-sky/icon.jpg", "Cannot decode"},
        {"screenshot replaced after the index",
         [](auto& b) { WritePicture(b / "v12/worlds/stone-castle/scr/1.png", 64, 36, 99); },
         "v12/worlds/stone-castle/scr/1.png", "the index says ImageSha256s"},
        {"preview replaced after the index",
         [](auto& b) { WritePicture(b / "v12/items/night-sky/icon.jpg", 48, 27, 99); },
         "v12/items/night-sky/icon.jpg", "the index says PreviewImageSha256"},
        {"description rewritten after the index",
         [](auto& b) {
             // The same kind of edit as in the stale gzip case, but here the expected complaint is
             // about the text file, whose hash no longer equals the one in the index. Both
             // problems arise from one edit, so both cases need the --keep-going run below.
             WriteAll(b / "v12/items/night-sky/description.txt", DescriptionFile("Other."));
         },
         "v12/items/night-sky/description.txt", "the index says DescriptionSha256"},
        {"hash of the wrong form",
         [&](auto& b) {
             const std::string index = ReadAll(b / "v12/objectsList.json");
             // The searched text, from its first quote to the quote that opens the value, is 24
             // characters long, so at lands on the first hex digit; the next 64 characters are the
             // whole hash.
             const size_t at = index.find("\"AddonNameFileSha256\": \"") + 24;
             editIndex(b, index.substr(at, 64), "xyz");
         },
         "v12/objectsList.json", "member AddonNameFileSha256: expected 64 hex digits"},
        {"fewer screenshot hashes than screenshots",
         [&](auto& b) {
             const std::string index = ReadAll(b / "v12/objectsList.json");
             const size_t list = index.find("\"ImageSha256s\": [");
             ASSERT_NE(list, std::string::npos);
             // The searched text is 17 characters long and ends with the bracket, so this finds
             // the opening quote of the first hash.
             const size_t first = index.find('"', list + 17);
             // A quoted hash takes 66 characters, 64 digits and two quotes. Searching from there
             // skips the closing quote and finds the quote that opens the second hash.
             const size_t second = index.find('"', first + 66);
             // Cuts the first hash together with the comma and space behind it, so the list stays
             // valid JSON with one hash for two image keys.
             editIndex(b, index.substr(first, second - first), "");
         },
         "v12/objectsList.json", "ImageSha256s: 1 hashes for 2 image keys"},
    };
    // The source is written once for all cases, because the spoils touch only the bucket; the
    // bucket is deleted and built anew for each case.
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    WriteCleanSource(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const fs::path out = dir.Path() / "out";
        fs::remove_all(out);
        ASSERT_EQ(Bucket({"build", source.string(), out.string()}).exitCode, 0);
        c.spoil(out);
        // One spoil can cause several problems, and the expected one need not be the first, so the
        // check must not stop early.
        const ToolResult result = Bucket({"check", "--keep-going", out.string()});
        EXPECT_EQ(result.exitCode, 1) << result.out;
        // The ": " matters here too: it keeps a problem of description.txt.gz from passing for one
        // of description.txt.
        EXPECT_NE(result.err.find((out / c.file).string() + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// Turns a freshly built bucket back into the oldest form by replacing its index and deleting the
// gzip copies, then expects upgrade to restore the optional members from the files alone.
TEST(AddonBucketUpgradeTest, SeedFormatBucketGainsTheOptionalMembers) {
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    const fs::path out = dir.Path() / "out";
    WriteCleanSource(source);
    ASSERT_EQ(Bucket({"build", source.string(), out.string()}).exitCode, 0);
    // The first index format: the five keys only, no gzip copies.
    const std::string seed = R"([
  {"AddonNameFileKey": "v12/worlds/stone-castle/addon_name.txt",
   "DescriptionKey": "v12/worlds/stone-castle/description.txt",
   "PreviewImageKey": "v12/worlds/stone-castle/icon.png",
   "ImageKeys": ["v12/worlds/stone-castle/scr/0.jpg"],
   "AddonKey": "v12/worlds/stone-castle/stone-castle.worldpack"}
])";
    WriteAll(out / "v12/objectsList.json", seed);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        // extension() gives the last suffix only, so addon_name.txt.gz and objectsList.json.gz
        // both match while addon_name.txt does not.
        if (entry.path().extension() == ".gz") {
            fs::remove(entry.path());
        }
    }

    const ToolResult upgraded = Bucket({"upgrade", out.string()});
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err;
    EXPECT_NE(upgraded.out.find("upgraded 1 items"), std::string::npos) << upgraded.out;
    simdjson::dom::parser parser;
    // As before, entry points into the parser's memory, so the parser must stay alive and unused
    // for other documents until the last check on entry.
    simdjson::dom::element entry = parser.load((out / "v12/objectsList.json").string()).at(0);
    EXPECT_EQ(std::string_view(entry["AddonKey"]),
              "v12/worlds/stone-castle/stone-castle.worldpack");
    // The old index has no Kind and upgrade is given only the bucket, not the source with its
    // item.json, so the value has to come from what the bucket itself holds.
    EXPECT_EQ(std::string_view(entry["Kind"]), "world");
    // The second language comes from the name file in the bucket; the index it started from had no
    // names.
    EXPECT_EQ(std::string_view(entry["Names"].at(1)["Item"]), "Замок");
    EXPECT_EQ(std::uint64_t(entry["AddonSize"]), 20u);
    EXPECT_EQ(std::string_view(entry["AddonSha256"]).size(), 64u);
    for (const char* member : {"AddonNameFileSha256", "DescriptionSha256", "PreviewImageSha256"}) {
        EXPECT_EQ(std::string_view(entry[member]).size(), 64u) << member;
    }
    // One hash for the one image key in the old index. The second screenshot is still on disk, but
    // upgrade does not add it to the entry.
    EXPECT_EQ(simdjson::dom::array(entry["ImageSha256s"]).size(), 1u);
    EXPECT_TRUE(fs::exists(out / "v12/objectsList.json.gz"));
    EXPECT_TRUE(fs::exists(out / "v12/worlds/stone-castle/addon_name.txt.gz"));
    // Nothing is removed: the night sky's files stay, though the index does not name them.
    EXPECT_TRUE(fs::exists(out / "v12/items/night-sky/night-sky.shaderpack"));
    // The check passes with the night sky's files still lying there: a file that no entry names is
    // not a problem to it.
    const ToolResult check = Bucket({"check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;

    // An item file that cannot be hashed: a problem, and the index is left as it was.
    WriteAll(out / "v12/objectsList.json", seed);
    fs::remove(out / "v12/worlds/stone-castle/stone-castle.worldpack");
    const ToolResult broken = Bucket({"upgrade", out.string()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("stone-castle.worldpack: missing"), std::string::npos) << broken.err;
    // Compared byte for byte, so even a rewrite that only changed the formatting would fail.
    EXPECT_EQ(ReadAll(out / "v12/objectsList.json"), seed);
}

// The sample bucket is written by the same writer: the tool accepts it, and a second run of the
// generator rewrites nothing.
TEST(AddonBucketSampleTest, SampleBucketPassesCheckAndIsWrittenIncrementally) {
    TempDir dir;
    const std::string generator = ToolPath("make_sample_bucket", "make-sample-bucket").string();
    // Kept in a variable so that both runs get exactly the same arguments; the second can then
    // have nothing to write.
    const std::vector<std::string> generate = {generator, "--out", dir.Path().string(), "--items",
                                               "8"};
    const ToolResult first = RunTool(generate);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const ToolResult check = Bucket({"check", dir.Path().string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("checked 8 items: no problems"), std::string::npos) << check.out;
    const ToolResult second = RunTool(generate);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("(files: 0 written,"), std::string::npos) << second.out;
}

// The whole life of a signed bucket: keys, a signed build, an unchanged rebuild, a change built
// without the key (the old signature kept and named stale), a re-sign that raises the
// generation, and the minisign command on both sides of our files.
TEST(AddonBucketSigningTest, KeygenSignAndCheckRoundTripAndMinisignAgrees) {
    // A missing minisign fails the test instead of skipping it, and does so before anything is
    // created.
    ASSERT_EQ(std::system("command -v minisign >/dev/null"), 0)
        << "minisign is not installed (scripts/install-deps installs it)";
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    const fs::path out = dir.Path() / "out";
    const fs::path keys = dir.Path() / "keys";
    // The key folder lies beside the bucket, not in it, as the tool refuses keys inside a bucket.
    // keygen picks these two file names itself; it is given only the folder.
    const std::string secret = (keys / "addon-bucket.key").string();
    const std::string pub = (keys / "addon-bucket.pub").string();
    const std::string index = (out / "v12/objectsList.json").string();
    const fs::path signature = out / "v12/objectsList.json.minisig";
    WriteCleanSource(source);

    const ToolResult keygen = Bucket({"keygen", keys.string()});
    ASSERT_EQ(keygen.exitCode, 0) << keygen.err;
    EXPECT_NE(keygen.out.find("public key, for \"PublicKeys\""), std::string::npos);
    // Masked to the permission bits proper and compared for equality, so a right for group or
    // others fails the test just as a missing owner right does.
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string secretBefore = ReadAll(secret);
    // A second keygen into the same folder must refuse and leave the secret key as it is, since
    // buckets signed with it depend on it.
    const ToolResult again = Bucket({"keygen", keys.string()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
    EXPECT_EQ(ReadAll(secret), secretBefore);

    const ToolResult built = Bucket({"build", "--key", secret, source.string(), out.string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_NE(built.out.find("signed v12/objectsList.json.minisig: generation 1"),
              std::string::npos)
        << built.out;
    // minisign looks for the signature at the name of the signed file plus ".minisig", which is
    // where the build puts it, so only the public key and the index are passed.
    const ToolResult verified =
        RunTool({"/bin/sh", "-c", "minisign -V -p '" + pub + "' -m '" + index + "'"});
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_NE(verified.out.find("Trusted comment: generation:1\ttimestamp:"), std::string::npos)
        << verified.out;
    // check takes the public key after --key, whereas build and sign take the secret one.
    const ToolResult checked = Bucket({"check", "--key", pub, out.string()});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_NE(checked.out.find("generation 1, verified"), std::string::npos) << checked.out;

    const ToolResult rebuilt = Bucket({"build", "--key", secret, source.string(), out.string()});
    EXPECT_NE(rebuilt.out.find("signature kept for v12/objectsList.json.minisig: generation 1"),
              std::string::npos)
        << rebuilt.out;
    // The space before the 0 keeps a count such as "10 files written" from matching.
    EXPECT_NE(rebuilt.out.find(" 0 files written"), std::string::npos) << rebuilt.out;

    // A new description changes its hash in the index, and with that the signed bytes, although
    // names and keys stay the same.
    WriteAll(source / "night-sky/description.json", DescriptionFile("More stars."));
    // The underscore is there because unsigned, like signed below, is a C++ keyword.
    const ToolResult unsigned_ = Bucket({"build", source.string(), out.string()});
    ASSERT_EQ(unsigned_.exitCode, 0) << unsigned_.err;
    EXPECT_NE(unsigned_.out.find("no longer matches it"), std::string::npos) << unsigned_.out;
    ASSERT_TRUE(fs::exists(signature));
    const ToolResult stale = Bucket({"check", "--key", pub, out.string()});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.err.find(signature.string() + ": the signature does not match"),
              std::string::npos)
        << stale.err;
    const ToolResult signed_ = Bucket({"sign", "--key", secret, out.string()});
    EXPECT_EQ(signed_.exitCode, 0) << signed_.err;
    EXPECT_NE(signed_.out.find("generation 2"), std::string::npos) << signed_.out;
    // The bucket is at generation 2 now, so an explicit 1 would go backwards and has to be
    // refused.
    const ToolResult rollback =
        Bucket({"sign", "--key", secret, "--generation", "1", out.string()});
    EXPECT_EQ(rollback.exitCode, 1);
    EXPECT_NE(rollback.err.find("refused by the app as a rollback"), std::string::npos)
        << rollback.err;

    const std::string indexBefore = ReadAll(index);
    const ToolResult buildRollback =
        Bucket({"build", "--key", secret, "--generation", "1", source.string(), out.string()});
    EXPECT_EQ(buildRollback.exitCode, 1);
    EXPECT_NE(buildRollback.err.find("as a rollback"), std::string::npos) << buildRollback.err;
    // The refused build must leave the index as it was, not merely fail to sign it.
    EXPECT_EQ(ReadAll(index), indexBefore);

    // minisign signs with our secret key; we verify its signature and carry its generation on.
    fs::remove(signature);
    // -W tells minisign to use the secret key without a password, so it does not stop to ask for
    // one. The -t text is the trusted comment, from which the tool reads the generation.
    ASSERT_EQ(RunTool({"/bin/sh", "-c",
                       "minisign -S -W -s '" + secret + "' -m '" + index +
                           "' -t generation:5 >/dev/null"})
                  .exitCode,
              0);
    const ToolResult theirs = Bucket({"check", "--key", pub, out.string()});
    EXPECT_EQ(theirs.exitCode, 0) << theirs.err;
    EXPECT_NE(theirs.out.find("generation 5, verified"), std::string::npos) << theirs.out;
    WriteAll(source / "night-sky/description.json", DescriptionFile("Fewer stars."));
    // The changed description needs a new signature, and its generation is one above the 5 that
    // minisign wrote: 5 + 1 = 6.
    const ToolResult next = Bucket({"build", "--key", secret, source.string(), out.string()});
    EXPECT_NE(next.out.find("generation 6"), std::string::npos) << next.out;

    // Another key's public half does not verify it; a key inside the bucket is refused.
    ASSERT_EQ(Bucket({"keygen", (dir.Path() / "other").string()}).exitCode, 0);
    // The signature is sound here, but made by a different key, so the message differs from the
    // one for a stale signature above.
    const ToolResult other =
        Bucket({"check", "--key", (dir.Path() / "other/addon-bucket.pub").string(), out.string()});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("not one of the configured keys"), std::string::npos) << other.err;
    fs::copy_file(secret, out / "leaked.key");
    const ToolResult leaked =
        Bucket({"sign", "--key", (out / "leaked.key").string(), out.string()});
    EXPECT_EQ(leaked.exitCode, 1);
    EXPECT_NE(leaked.err.find("lies inside the bucket"), std::string::npos) << leaked.err;
    const ToolResult inside = Bucket({"keygen", (out / "v12/keys").string()});
    EXPECT_EQ(inside.exitCode, 1);
    EXPECT_NE(inside.err.find("lies inside the bucket"), std::string::npos) << inside.err;
    // The refusal has to come before the folder is created, or a failed keygen would leave traces
    // in the bucket.
    EXPECT_FALSE(fs::exists(out / "v12/keys"));
}

TEST(AddonBucketCommandLineTest, HelpForTheToolAndEachCommand) {
    // Covers the ways to ask for help: --help alone, and --help, -h or the help command for one
    // command. The texts are fragments that have to appear on standard output with exit code 0.
    const std::map<std::vector<std::string>, std::vector<std::string>> helps = {
        {{"--help"}, {"build SOURCE OUT", "check BUCKET", "upgrade BUCKET", "--keep-going"}},
        {{"build", "--help"}, {"name.json", "item.json", "AddonSha256", "removed", "rclone"}},
        {{"help", "check"}, {"usage: addon-bucket check", ".gz copy"}},
        {{"upgrade", "-h"}, {"usage: addon-bucket upgrade", "nothing is removed"}},
        {{"keygen", "--help"}, {"usage: addon-bucket keygen DIR", "0600", "PublicKeys"}},
        {{"help", "sign"}, {"usage: addon-bucket sign", "generation:N", "minisign -V"}},
    };
    for (const auto& [args, texts] : helps) {
        const ToolResult result = Bucket(args);
        EXPECT_EQ(result.exitCode, 0) << args.front();
        for (const std::string& text : texts) {
            EXPECT_NE(result.out.find(text), std::string::npos) << args.front() << ": " << text;
        }
    }
    // Wrong command lines: no command, an unknown one, a missing argument, an unknown option, sign
    // without a key, a generation below 1, and an option that keygen does not take. Each must end
    // with 2, not the 1 of a data problem, and point to the help on standard error.
    for (const std::vector<std::string>& wrong :
         std::vector<std::vector<std::string>>{{},
                                               {"publish"},
                                               {"build", "only-source"},
                                               {"check", "--fast", "b"},
                                               {"sign", "b"},
                                               {"sign", "--key", "k", "--generation", "0", "b"},
                                               {"keygen", "--key", "k", "dir"}}) {
        const ToolResult result = Bucket(wrong);
        // No args.front() in the message here, unlike above: the first list is empty, and front()
        // on an empty vector is undefined.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("Try 'addon-bucket --help'"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace tools_tests
