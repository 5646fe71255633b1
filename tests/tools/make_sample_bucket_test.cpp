/*
 * Runs the sample bucket generator as a child process into temporary folders and checks what it
 * leaves on disk: the JSON index, the localized texts, the pictures and the archives. The readers
 * at the top turn those files back into plain values, and the archives are decoded here by hand,
 * so that a mistake in the generator's writer cannot hide behind the same mistake in a shared
 * reader. SampleBucketTest generates one bucket for its whole suite, and its tests only read it.
 * The remaining tests run the tools with arguments of their own: other seeds, the packaged
 * catalogue, a source tree for addon-bucket, or a command line that must be refused.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tool_process.h"

namespace tools_tests {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kKindFolders = {"addons", "worlds", "skins", "shaders"};
// Looked up with at(), so an archive key in a folder that is not listed here throws and fails the
// test.
const std::map<std::string, std::string> kExtensionOfFolder = {{"addons", ".addonpack"},
                                                               {"worlds", ".worldpack"},
                                                               {"skins", ".skinpack"},
                                                               {"shaders", ".shaderpack"}};

// One element of the index reduced to its keys. Each key is a path relative to the bucket's root,
// so the root joined with a key is the file itself.
struct Entry {
    std::string nameKey;
    std::string descriptionKey;
    std::string previewKey;
    std::vector<std::string> imageKeys;
    std::string addonKey;
};

// The map alone would hide the file's order and merge a repeated language, so the languages are
// also kept as read; comparing that list with the expected one catches both.
struct Localized {
    std::map<std::int64_t, std::string> byLanguage;
    std::vector<std::int64_t> order;
};

std::string GeneratorPath() {
    return ToolPath("make_sample_bucket", "make-sample-bucket").string();
}

// Waits for the generator to end and gives back its exit code and output unchecked. Callers must
// check the exit code before they read files from the folder. A generator that could not be
// started shows as exit code 127.
ToolResult Generate(const fs::path& out, std::vector<std::string> extra) {
    std::vector<std::string> argv = {GeneratorPath(), "--out", out.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunTool(argv);
}

// Takes the text between the first two slashes. For "v12/skins/a.json" they are at 3 and 9, so
// substr(4, 5) gives "skins". A key without a slash comes back whole, because npos + 1 wraps to 0.
std::string FolderOfKey(const std::string& key) {
    const std::size_t first = key.find('/');
    const std::size_t second = key.find('/', first + 1);
    return key.substr(first + 1, second - first - 1);
}

// The index read with the DOM parser, which validates the whole document; every entry must
// carry the five members with their types, and the five optional ones of the bucket writer.
std::vector<Entry> ReadIndex(const fs::path& file) {
    // The parser owns the parsed document, and the elements and string views below point into it.
    // That is why each text is copied into a std::string before the function returns.
    simdjson::dom::parser parser;
    const simdjson::padded_string json = simdjson::padded_string::load(file.string());
    // A simdjson result that holds an error throws when it is converted to its value, so a broken
    // file, a missing member or a wrong type ends the test here instead of giving a half-filled
    // entry.
    simdjson::dom::array array = parser.parse(json).get_array();
    std::vector<Entry> entries;
    for (simdjson::dom::element element : array) {
        simdjson::dom::object object = element.get_object();
        // An exact count, so a member added to or dropped from the index fails for each entry
        // until this number is changed with it.
        EXPECT_EQ(object.size(), 10u);
        Entry entry;
        entry.nameKey = std::string(std::string_view(object["AddonNameFileKey"]));
        entry.descriptionKey = std::string(std::string_view(object["DescriptionKey"]));
        entry.previewKey = std::string(std::string_view(object["PreviewImageKey"]));
        for (simdjson::dom::element key : object["ImageKeys"].get_array()) {
            entry.imageKeys.emplace_back(std::string_view(key));
        }
        entry.addonKey = std::string(std::string_view(object["AddonKey"]));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Reads objects of the form {"Language": number, "Item": text}. The result holds copies, so it
// outlives the parser behind the array. If a language comes twice, the map keeps the last text
// while the order lists both.
Localized ReadLocalized(simdjson::dom::array array) {
    Localized texts;
    for (simdjson::dom::element element : array) {
        const std::int64_t language = element["Language"].get_int64();
        texts.order.push_back(language);
        texts.byLanguage[language] = std::string(std::string_view(element["Item"]));
    }
    return texts;
}

// Counts UTF-16 code units without decoding. Continuation bytes (10xxxxxx) are skipped, a lead
// byte counts one, and a lead byte from 0xF0 counts two, since a four-byte sequence becomes a
// surrogate pair. One Latin letter, one Cyrillic letter and one emoji are 1 + 2 + 4 = 7 bytes but
// 1 + 1 + 2 = 4 units. The input must be valid UTF-8.
std::size_t Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) {
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// A bit-at-a-time CRC-32, written apart from the generator's table-driven one.
std::uint32_t Crc32(std::string_view bytes) {
    // The register starts as all ones and is inverted at the end, as ZIP's CRC-32 requires. Empty
    // input therefore gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the reflected
            // polynomial is mixed in only when a 1 is shifted out.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes 2A
// 01 give 1, then 1 << 8 | 0x2A = 0x12A, which is 298. An offset past the end makes at() throw, so
// a truncated archive fails the test instead of reading foreign memory.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// Reads a stored-only ZIP through its central directory, checking each entry's local header
// and CRC; gives the entries by name.
std::map<std::string, std::string> ReadStoredZip(const std::string& zip) {
    // The end record is 22 bytes long when the archive has no comment, so it is found by size
    // alone. An archive comment would move it and fail the signature check below.
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(Le(zip, end, 4), 0x06054b50u) << "no end-of-directory record";
    const std::uint32_t count = Le(zip, end + 10, 2);
    // The record gives the offset of the central directory; its entries follow one another from
    // there.
    std::size_t at = Le(zip, end + 16, 4);
    std::map<std::string, std::string> files;
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(Le(zip, at, 4), 0x02014b50u);
        const std::uint32_t crc = Le(zip, at + 16, 4);
        const std::uint32_t size = Le(zip, at + 24, 4);
        const std::uint32_t nameLength = Le(zip, at + 28, 2);
        const std::uint32_t extra = Le(zip, at + 30, 2);
        const std::uint32_t comment = Le(zip, at + 32, 2);
        const std::uint32_t local = Le(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, nameLength);
        // Method 0 means stored: the bytes in the archive are the file's own, so the uncompressed
        // size read above is also the length to cut out.
        EXPECT_EQ(Le(zip, at + 10, 2), 0u) << name << " is not stored";
        EXPECT_EQ(Le(zip, local, 4), 0x04034b50u);
        // The local header must already carry the real CRC. An archive that leaves it at zero and
        // writes it after the data would fail here, even though its directory were right.
        EXPECT_EQ(Le(zip, local + 14, 4), crc) << name;
        // The name and extra lengths are read again from the local header, because its extra field
        // may differ in length from the one in the directory. The data starts after both, behind
        // the 30 fixed bytes.
        const std::size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
        const std::string content = zip.substr(data, size);
        EXPECT_EQ(Crc32(content), crc) << name;
        files[name] = content;
        // A directory entry is 46 fixed bytes and three fields of variable length. For
        // "manifest.json" with no extra field or comment the step is 46 + 13 = 59.
        at += 46 + nameLength + extra + comment;
    }
    return files;
}

// The zero defaults make a picture that failed to load fail the size checks of its callers too.
struct Picture {
    int width = 0;
    int height = 0;
    std::size_t colours = 0;
};

// Gives the picture's size and a rough count of its colours, enough to tell a painted scene from a
// flat fill. Both surfaces are freed by their pointers on each way out.
Picture LoadPicture(const fs::path& file) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()),
                                                                    SDL_FreeSurface);
    if (!loaded) {
        ADD_FAILURE() << "cannot load " << file << ": " << IMG_GetError();
        return {};
    }
    // Converted to four bytes a pixel, so that the loop can read each pixel as one integer
    // whatever format the file was loaded in.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < surface->h; y += 3) {
        // Rows are stepped by pitch, which is in bytes and may be more than width times four when
        // rows are padded.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; x += 3) {
            // Keeps the top four bits of red, green and blue and drops alpha, so close shades
            // count as one: 0xFF123456 becomes 0x103050. With every third pixel taken both ways, a
            // 480 by 270 preview gives 160 * 90 = 14400 samples.
            colours.insert(row[x] & 0xF0F0F0u);
        }
    }
    return {surface->w, surface->h, colours.size()};
}

// GoogleTest makes a new fixture object for each test, so the shared bucket has to be held in
// static members. A test that changed its files would change what the others see.
class SampleBucketTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _dir = new TempDir();
        // The count and seed belong to the expected values below: sixty items make fifteen of each
        // kind, and the edge cases must turn up with this very seed.
        const ToolResult result = Generate(_dir->Path(), {"--items", "60", "--seed", "7"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        _entries = new std::vector<Entry>(ReadIndex(Root() / "v12" / "objectsList.json"));
    }

    // If set-up stopped at its assertion, _entries is still null, and deleting null does nothing.
    // Deleting _dir also removes the folder from disk.
    static void TearDownTestSuite() {
        delete _entries;
        delete _dir;
    }

    // Root and Entries dereference the suite's pointers, so they may be used only once set-up has
    // filled them; set-up itself calls Root after making _dir.
    static fs::path Root() { return _dir->Path(); }
    static const std::vector<Entry>& Entries() { return *_entries; }

    // The element returned lives in the caller's parser and is valid only until that parser reads
    // another file. Copy what is needed before the next call.
    static simdjson::dom::element Parse(simdjson::dom::parser& parser, const std::string& key) {
        return parser.load((Root() / key).string());
    }

private:
    static inline TempDir* _dir = nullptr;
    static inline std::vector<Entry>* _entries = nullptr;
};

TEST_F(SampleBucketTest, IndexListsSixtyItemsOverTheFourKinds) {
    ASSERT_EQ(Entries().size(), 60u);
    std::map<std::string, int> perKind;
    for (const Entry& entry : Entries()) {
        for (const std::string* key :
             {&entry.nameKey, &entry.descriptionKey, &entry.previewKey, &entry.addonKey}) {
            // A name, description, preview or archive filed under another kind than its siblings
            // fails here.
            EXPECT_EQ(FolderOfKey(*key), FolderOfKey(entry.nameKey)) << *key;
        }
        ++perKind[FolderOfKey(entry.nameKey)];
    }
    for (const std::string& folder : kKindFolders) {
        // A kind with no items reads as 0 instead of throwing. Four times fifteen is the whole
        // sixty, so no item can sit in a fifth folder.
        EXPECT_EQ(perKind[folder], 15) << folder;
    }
}

// insert() reports false for a key already seen, so one set over the whole index finds files
// shared between entries as well as within one.
TEST_F(SampleBucketTest, EveryKeyOfTheIndexIsAFileOfItsOwn) {
    std::set<std::string> keys;
    for (const Entry& entry : Entries()) {
        std::vector<std::string> all = {entry.nameKey, entry.descriptionKey, entry.previewKey,
                                        entry.addonKey};
        all.insert(all.end(), entry.imageKeys.begin(), entry.imageKeys.end());
        for (const std::string& key : all) {
            EXPECT_TRUE(key.starts_with("v12/")) << key;
            EXPECT_TRUE(fs::is_regular_file(Root() / key)) << key;
            EXPECT_TRUE(keys.insert(key).second) << "shared key " << key;
        }
    }
}

TEST_F(SampleBucketTest, NameAndDescriptionFilesHaveTheFourLanguagesInOrder) {
    // The order matters as well as the set, since it is compared with the languages as read from
    // the file. 10 is English and 30 is Russian.
    const std::vector<std::int64_t> languages = {10, 30, 28, 34};
    simdjson::dom::parser parser;
    std::set<std::string> englishNames;
    for (const Entry& entry : Entries()) {
        const Localized names = ReadLocalized(Parse(parser, entry.nameKey)["Name"].get_array());
        EXPECT_EQ(names.order, languages) << entry.nameKey;
        for (const auto& [language, name] : names.byLanguage) {
            EXPECT_FALSE(name.empty()) << entry.nameKey << " language " << language;
        }
        EXPECT_TRUE(englishNames.insert(names.byLanguage.at(10)).second) << "same name twice";
        // Russian names are written in Cyrillic (two-byte UTF-8 from 0xD0).
        EXPECT_GE(static_cast<unsigned char>(names.byLanguage.at(30)[0]), 0xD0u);

        // This reuses the parser and so ends the life of the name document; the names read above
        // are copies and stay valid.
        simdjson::dom::element description = Parse(parser, entry.descriptionKey);
        const Localized texts = ReadLocalized(description["Description"].get_array());
        EXPECT_EQ(texts.order, languages) << entry.descriptionKey;
        EXPECT_TRUE(description["Versions"].is_string()) << entry.descriptionKey;
        // Each description names its item in its own language.
        for (std::int64_t language : languages) {
            EXPECT_NE(texts.byLanguage.at(language).find(names.byLanguage.at(language)),
                      std::string::npos)
                << entry.descriptionKey << " language " << language;
        }
    }
}

// Requires at least one item without screenshots, one with an empty version text, and one whose
// description is long enough to be split in every language.
TEST_F(SampleBucketTest, EdgeCaseItemsExist) {
    simdjson::dom::parser parser;
    int withoutScreenshots = 0;
    int withoutVersions = 0;
    int splittable = 0;
    for (const Entry& entry : Entries()) {
        withoutScreenshots += entry.imageKeys.empty() ? 1 : 0;
        EXPECT_LE(entry.imageKeys.size(), 6u);
        simdjson::dom::element description = Parse(parser, entry.descriptionKey);
        const std::string_view versions = description["Versions"].get_string();
        withoutVersions += versions.empty() ? 1 : 0;
        const Localized texts = ReadLocalized(description["Description"].get_array());
        // One language that falls short rules out the whole item. The length is counted in UTF-16
        // units but the middle in bytes: 1500 Cyrillic letters take 3000 bytes, yet are only 1500
        // units and miss the limit of 2000.
        bool isSplittable = true;
        for (const auto& [language, text] : texts.byLanguage) {
            // Cut into two parts, each text needs a line break at or after its middle.
            isSplittable = isSplittable && Utf16Length(text) >= 2000 &&
                           text.find('\n', text.size() / 2) != std::string::npos;
        }
        splittable += isSplittable ? 1 : 0;
    }
    EXPECT_GE(withoutScreenshots, 1);
    EXPECT_GE(withoutVersions, 1);
    EXPECT_GE(splittable, 1);
}

// Both sizes are exactly 16:9: 480 / 16 * 9 = 270 and 1280 / 16 * 9 = 720.
TEST_F(SampleBucketTest, PicturesArePaintedSixteenByNine) {
    for (const Entry& entry : Entries()) {
        const Picture preview = LoadPicture(Root() / entry.previewKey);
        EXPECT_EQ(preview.width, 480) << entry.previewKey;
        EXPECT_EQ(preview.height, 270) << entry.previewKey;
        // A painted scene, not a flat fill.
        EXPECT_GT(preview.colours, 40u) << entry.previewKey;
    }
    // Every screenshot of a few items of each kind (all of them would only slow the test).
    for (std::size_t i = 0; i < 8; ++i) {
        // Indexing like this relies on the bucket having at least eight entries.
        for (const std::string& key : Entries()[i].imageKeys) {
            const Picture screenshot = LoadPicture(Root() / key);
            EXPECT_EQ(screenshot.width, 1280) << key;
            EXPECT_EQ(screenshot.height, 720) << key;
            EXPECT_GT(screenshot.colours, 40u) << key;
        }
    }
}

TEST_F(SampleBucketTest, ArchivesAreZipFilesThatSayTheirKind) {
    simdjson::dom::parser parser;
    // The shell finds out whether unzip is installed. Without it the archives are judged by
    // ReadStoredZip alone, and the test still runs.
    const bool hasUnzip = std::system("command -v unzip > /dev/null 2>&1") == 0;
    for (const Entry& entry : Entries()) {
        const std::string folder = FolderOfKey(entry.addonKey);
        EXPECT_TRUE(entry.addonKey.ends_with(kExtensionOfFolder.at(folder))) << entry.addonKey;
        const std::map<std::string, std::string> files =
            ReadStoredZip(ReadAll(Root() / entry.addonKey));
        ASSERT_TRUE(files.contains("manifest.json")) << entry.addonKey;
        ASSERT_TRUE(files.contains("readme.txt")) << entry.addonKey;
        simdjson::dom::element manifest = parser.parse(files.at("manifest.json"));
        // The manifest names the kind in the singular and the folder is its plural: "skin" + "s"
        // must equal "skins".
        EXPECT_EQ(std::string(std::string_view(manifest["Kind"])) + "s", folder);
        // The icon in the archive must be the entry's preview byte for byte; at() throws if the
        // archive has no icon.
        EXPECT_EQ(files.at("pack_icon.png"), ReadAll(Root() / entry.previewKey));
        if (hasUnzip) {
            // The single quotes keep a path with spaces as one argument. With -t unzip only tests
            // the archive and writes no files, and its exit code tells whether the test passed.
            const ToolResult test = RunTool(
                {"/bin/sh", "-c", "unzip -tq '" + (Root() / entry.addonKey).string() + "'"});
            EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
        }
    }
}

TEST(SampleBucketSeedTest, SameSeedSameBytesOtherSeedOtherCatalogue) {
    TempDir first;
    TempDir second;
    TempDir other;
    // Different thread counts too: items are made in parallel, the bytes must not care.
    ASSERT_EQ(Generate(first.Path(), {"--items", "8", "--seed", "3", "--threads", "1"}).exitCode,
              0);
    // No thread count is given here, so this run uses the generator's default against the single
    // thread of the first.
    ASSERT_EQ(Generate(second.Path(), {"--items", "8", "--seed", "3"}).exitCode, 0);
    ASSERT_EQ(Generate(other.Path(), {"--items", "8", "--seed", "4"}).exitCode, 0);
    std::size_t files = 0;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(first.Path())) {
        if (file.is_regular_file()) {
            const fs::path relative = fs::relative(file.path(), first.Path());
            // ReadAll throws when the second run did not write this file, so a missing file fails
            // the test too.
            EXPECT_EQ(ReadAll(file.path()), ReadAll(second.Path() / relative)) << relative;
            ++files;
        }
    }
    // Asks for more than 40 files from eight items, so the loop cannot pass by having compared
    // next to nothing.
    EXPECT_GT(files, 8u * 5);
    EXPECT_NE(ReadAll(first.Path() / "v12/objectsList.json"),
              ReadAll(other.Path() / "v12/objectsList.json"));
}

TEST(SampleBucketSeedTest, EmptyCatalogueIsAnEmptyArray) {
    TempDir dir;
    ASSERT_EQ(Generate(dir.Path(), {"--items", "0"}).exitCode, 0);
    // ReadIndex throws if the file is missing or is not an array, so an empty result here means a
    // real, empty array.
    EXPECT_TRUE(ReadIndex(dir.Path() / "v12/objectsList.json").empty());
}

// The catalogue packaged in assets/ must be exactly what the generator writes, or the app's
// packaged road would show stale content.
TEST(PackagedCatalogueTest, AssetsHoldTheGeneratorsPackagedOutput) {
    const fs::path assets = AssetsDir();
    TempDir dir;
    const ToolResult result = Generate(dir.Path(), {"--packaged"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The packaged form puts the index beside the v12 folder instead of inside it, while its keys
    // still lead into v12.
    EXPECT_FALSE(fs::exists(dir.Path() / "v12/objectsList.json"));
    const std::vector<Entry> entries = ReadIndex(dir.Path() / "objectsList.json");
    EXPECT_EQ(entries.size(), 6u);

    EXPECT_EQ(ReadAll(dir.Path() / "objectsList.json"), ReadAll(assets / "objectsList.json"));
    // Paths are kept relative to each root so that the two trees can be compared both ways: the
    // first walk finds files absent from assets or different there, the second finds leftovers the
    // generator no longer writes.
    std::set<fs::path> generated;
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(dir.Path() / "v12")) {
        if (file.is_regular_file()) {
            const fs::path relative = fs::relative(file.path(), dir.Path());
            generated.insert(relative);
            bytes += file.file_size();
            // Checked before reading, because ReadAll would throw on a missing file and lose this
            // message.
            ASSERT_TRUE(fs::exists(assets / relative)) << relative << " is not in assets/";
            EXPECT_EQ(ReadAll(file.path()), ReadAll(assets / relative)) << relative;
        }
    }
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(assets / "v12")) {
        if (file.is_regular_file()) {
            EXPECT_TRUE(generated.contains(fs::relative(file.path(), assets)))
                << file.path() << " in assets/ is not written by the generator";
        }
    }
    // A limit on the packaged size; it sums the files under v12 and leaves out the index.
    EXPECT_LT(bytes, 1'500'000u);
    int withoutScreenshots = 0;
    for (const Entry& entry : entries) {
        withoutScreenshots += entry.imageKeys.empty() ? 1 : 0;
        // Packaged previews are narrower than the 480 pixels of an ordinary bucket.
        EXPECT_EQ(LoadPicture(dir.Path() / entry.previewKey).width, 320);
    }
    EXPECT_EQ(withoutScreenshots, 1);
}

// Each entry's kind and English name, as the index gives them.
std::multiset<std::pair<std::string, std::string>> KindsAndNames(const fs::path& index) {
    simdjson::dom::parser parser;
    // A multiset ignores the order of the index but still counts repeats, so two equal items do
    // not collapse into one.
    std::multiset<std::pair<std::string, std::string>> items;
    for (simdjson::dom::element entry : parser.load(index.string()).get_array()) {
        // Stays empty when an entry has no English name; the item is still added, so the count
        // remains right.
        std::string english;
        for (simdjson::dom::element name : entry["Names"].get_array()) {
            if (int64_t(name["Language"]) == 10) {
                english = std::string(std::string_view(name["Item"]));
            }
        }
        items.emplace(std::string(std::string_view(entry["Kind"])), english);
    }
    return items;
}

// The source tree is what addon-bucket build reads: it builds, without a problem, a bucket of
// the same items as the one written directly, and that bucket passes the tool's check.
TEST(SampleSourceTreeTest, BuildsWithTheAuthorsToolIntoTheSameItems) {
    TempDir dir;
    const fs::path source = dir.Path() / "source";
    const fs::path built = dir.Path() / "built";
    const fs::path direct = dir.Path() / "direct";
    // The two runs share item count and seed and differ only in --source, which is chosen by
    // comparing addresses.
    for (const fs::path* out : {&source, &direct}) {
        std::vector<std::string> extra = {"--items", "9", "--seed", "7"};
        if (out == &source) {
            extra.push_back("--source");
        }
        const ToolResult made = Generate(*out, extra);
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    EXPECT_FALSE(fs::exists(source / "v12")) << "a source tree has no bucket folder";
    const std::string tool = ToolPath("bucket", "addon-bucket").string();
    const ToolResult build = RunTool({tool, "build", source.string(), built.string()});
    // A failed build stops the test, as there would be no index to read; a failed check is only
    // recorded, and the items are still compared.
    ASSERT_EQ(build.exitCode, 0) << build.err;
    const ToolResult check = RunTool({tool, "check", built.string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    const auto items = KindsAndNames(built / "v12" / "objectsList.json");
    EXPECT_EQ(items.size(), 9u);
    EXPECT_EQ(items, KindsAndNames(direct / "v12" / "objectsList.json"));
}

// Help is a success: exit code 0 with the text on standard output, whereas refused arguments give
// 2 and a message on standard error.
TEST(MakeSampleBucketCommandLineTest, HelpNamesEveryArchiveType) {
    const ToolResult result = RunTool({GeneratorPath(), "--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text :
         {".addonpack", "application/x-addon-catalogue-addon", ".worldpack",
          "application/x-addon-catalogue-world", ".skinpack", "application/x-addon-catalogue-skin",
          ".shaderpack", "application/x-addon-catalogue-shader", "--packaged", "--seed"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
}

TEST(MakeSampleBucketCommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each reason is a fragment looked for anywhere in standard error, so the wording around it
    // may change. "12a" shows that a number followed by other characters is refused, not cut down
    // to 12.
    const std::vector<Case> cases = {
        {{}, "--out DIR is required"},
        {{"--out"}, "--out needs a value"},
        {{"--out", "/tmp/x", "--items", "-1"}, "between 0 and"},
        {{"--out", "/tmp/x", "--items", "12a"}, "whole number"},
        {{"--out", "/tmp/x", "--seed", "abc"}, "whole number"},
        {{"--out", "/tmp/x", "--colour"}, "unknown option '--colour'"},
        {{"--out", "/tmp/x", "--packaged", "--source"}, "do not go together"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {GeneratorPath()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ToolResult result = RunTool(argv);
        EXPECT_EQ(result.exitCode, 2) << c.reason;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
}

TEST(MakeSampleBucketCommandLineTest, UnwritableFolderFailsWithItsPath) {
    TempDir dir;
    // A regular file stands where a parent folder is needed, so creating the bucket fails for any
    // user, even one whom folder permissions would not stop.
    WriteAll(dir.Path() / "file", "not a folder");
    const ToolResult result = Generate(dir.Path() / "file" / "bucket", {"--items", "1"});
    // Exit code 1 marks a failure while working, as opposed to 2 for a wrong command line.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("file/bucket"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tools_tests
