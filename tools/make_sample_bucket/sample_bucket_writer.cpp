/*
 * Turns the options into a folder tree. Plan settles the texts and file keys of the items on one
 * thread; Write then clears the old tree and lets worker threads run WriteItem over that list, and
 * WriteIndex records the same keys once the workers are done. Random streams come from the seed,
 * the item's index and a purpose, so it does not matter which thread makes an item. While the
 * threads run, the list is only read; what they change together is a counter and the first
 * failure.
 */
#include "sample_bucket_writer.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "canvas.h"
#include "item_text_generator.h"
#include "json_writer.h"
#include "picture_painter.h"
#include "random.h"
#include "zip_writer.h"

namespace tools::make_sample_bucket {

namespace fs = std::filesystem;

namespace {

struct PictureSizes {
    int previewWidth;
    int previewHeight;
    int screenshotWidth;
    int screenshotHeight;
    int maxScreenshots;
    int jpegQuality;
};

constexpr PictureSizes kBucketSizes = {480, 270, 1280, 720, 6, 85};
constexpr PictureSizes kPackagedSizes = {320, 180, 640, 360, 2, 72};

// Creates missing parent folders and replaces an existing file. Binary mode keeps line breaks and
// archive bytes unchanged on every platform.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails late, as on
    // a full disk.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteLocalized(JsonWriter& json, const char* member, const LocalizedText& text) {
    json.Key(member).BeginArray();
    // One object per language, in the order of kLanguages; English, for example, gets "Language":
    // 10. The text is looked up by the enum's value, not by its place in this loop.
    for (Language language : kLanguages) {
        json.BeginObject()
            .Key("Language")
            .Int(LanguageIdOf(language))
            .Key("Item")
            .String(text[static_cast<std::size_t>(language)])
            .EndObject();
    }
    json.EndArray();
}

std::string NameFile(const SampleItem& item) {
    JsonWriter json;
    json.BeginObject();
    WriteLocalized(json, "Name", item.name);
    json.EndObject();
    return json.Finish();
}

std::string DescriptionFile(const SampleItem& item) {
    JsonWriter json;
    json.BeginObject();
    WriteLocalized(json, "Description", item.description);
    json.Key("Versions").String(item.versions);
    json.EndObject();
    return json.Finish();
}

// A stable identifier in the shape of a UUID, drawn from the item's own stream.
std::string PackId(Random& random) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Dashes before digits 8, 12, 16 and 20 give groups of 8, 4, 4, 4 and 12. Every digit is
        // random, so none marks a UUID version.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id += '-';
        }
        id += hex[random.Int(0, 15)];
    }
    return id;
}

// The identifier is drawn before the last digit of the version, both from the same stream.
// Reordering these members, or adding a draw between them, changes the archive for a given seed.
std::string Archive(const SampleItem& item, const std::string& previewBytes, Random& random) {
    const ContentKindInfo& info = InfoOf(item.kind);
    const std::string& english = item.name[static_cast<std::size_t>(Language::English)];
    JsonWriter manifest;
    manifest.BeginObject()
        .Key("FormatVersion")
        .Int(1)
        .Key("Kind")
        .String(info.label)
        .Key("Id")
        .String(PackId(random))
        .Key("Name")
        .String(english)
        .Key("Version")
        .String("1.0." + std::to_string(random.Int(0, 9)))
        .Key("SupportedVersions")
        .String(item.versions)
        .EndObject();
    std::string readme =
        english + "\n\n" + item.description[static_cast<std::size_t>(Language::English)] + "\n";
    if (!item.versions.empty()) {
        readme += "\nSupported versions: " + item.versions + "\n";
    }
    ZipWriter zip;
    zip.AddFile("manifest.json", manifest.Finish());
    zip.AddFile("readme.txt", readme);
    zip.AddFile("pack_icon.png", previewBytes);
    return zip.Finish();
}

}  // namespace

SampleBucketWriter::SampleBucketWriter(SampleBucketOptions options) : _options(std::move(options)) {
    if (_options.itemCount < 0 || _options.itemCount > kMaxItems) {
        throw std::invalid_argument("item count must be between 0 and " +
                                    std::to_string(kMaxItems));
    }
    // Write deletes a folder below outDir; with an empty path that would be a folder in the
    // current directory.
    if (_options.outDir.empty()) {
        throw std::invalid_argument("no output folder");
    }
}

std::vector<SampleItem> SampleBucketWriter::Plan() const {
    const ItemTextGenerator text(_options.seed);
    const PictureSizes& sizes = _options.isPackaged ? kPackagedSizes : kBucketSizes;
    std::vector<SampleItem> items;
    for (int i = 0; i < _options.itemCount; ++i) {
        // One stream serves the description, the versions and the number of screenshots, in that
        // order, so an added draw shifts those after it.
        Random random = Random::ForStream(_options.seed, static_cast<std::uint64_t>(i), "plan");
        SampleItem item;
        item.index = i;
        // The kinds take turns, and the ordinal counts within a kind: with four kinds, item 5 is
        // of the second kind (5 % 4 = 1) and has ordinal 1 (5 / 4 = 1).
        item.kind = kContentKinds[static_cast<std::size_t>(i) % kContentKinds.size()].kind;
        item.name = text.Name(item.kind, i / static_cast<int>(kContentKinds.size()));
        item.description =
            text.Description(item.kind, item.name, random,
                             i == 0 ? DescriptionLength::Long : DescriptionLength::Short);
        item.versions = i == 2 ? "" : text.Versions(random);
        const ContentKindInfo& info = InfoOf(item.kind);
        // The slug names the item's folder, so two items of one kind must not share a slug, or
        // they would write to the same files.
        const std::string slug =
            ItemTextGenerator::Slug(item.name[static_cast<std::size_t>(Language::English)]);
        const std::string folder =
            std::string(kFolder) + "/" + std::string(info.folder) + "/" + slug;
        item.nameKey = folder + "/addon_name.txt";
        item.descriptionKey = folder + "/description.txt";
        item.previewKey = folder + "/icon.png";
        // Item 1 has no screenshots, whatever the seed, just as item 0 has the long description;
        // other items have at least one.
        const int screenshots = i == 1 ? 0 : random.Int(1, sizes.maxScreenshots);
        for (int s = 0; s < screenshots; ++s) {
            item.screenshotKeys.push_back(folder + "/scr/" + std::to_string(s) + ".jpg");
        }
        item.archiveKey = folder + "/" + slug + std::string(info.extension);
        items.push_back(std::move(item));
    }
    return items;
}

SampleBucketSummary SampleBucketWriter::Write() const {
    SampleBucketSummary summary;
    summary.items = Plan();
    // The old index goes first and the new one is written last, so a run that fails while making
    // items leaves no index behind. The packaged index lies outside kFolder and needs its own
    // removal.
    fs::remove_all(_options.outDir / kFolder);
    if (_options.isPackaged) {
        fs::remove(_options.outDir / "objectsList.json");
    }
    // Also needed with no items: the packaged index does not create this folder, and the directory
    // walk at the end throws if it is missing.
    fs::create_directories(_options.outDir / kFolder);

    // Items are independent (each has its own random streams), so they are made in parallel
    // and the bucket is still the same for a seed.
    std::atomic<std::size_t> next = 0;
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        // The atomic increment gives each index to one thread only; a thread stops when its number
        // is past the end.
        for (std::size_t i = next++; i < summary.items.size(); i = next++) {
            // An exception that left a thread's function would end the process, so the first one
            // is kept and thrown again after the joins.
            try {
                WriteItem(summary.items[i]);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                // Sends the counter to the end, so the other workers finish the item they are on
                // and take no more.
                next = summary.items.size();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is not known. The default is capped at 16,
    // an explicit count is not: with 32 processors the default is 16, while a threadCount of 24
    // gives 24.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = _options.threadCount > 0 ? static_cast<unsigned>(_options.threadCount)
                                                      : std::min(hardware, 16u);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four threads are three in the pool and
    // this one.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    // No lock is needed here, since the joins have ended the other threads.
    if (failure) {
        std::rethrow_exception(failure);
    }
    WriteIndex(summary.items);

    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(_options.outDir / kFolder)) {
        if (entry.is_regular_file()) {
            summary.totalBytes += entry.file_size();
        }
    }
    return summary;
}

void SampleBucketWriter::WriteItem(const SampleItem& item) const {
    const PictureSizes& sizes = _options.isPackaged ? kPackagedSizes : kBucketSizes;
    const auto stream = static_cast<std::uint64_t>(item.index);
    WriteFile(PathOf(item.nameKey), NameFile(item));
    WriteFile(PathOf(item.descriptionKey), DescriptionFile(item));

    // The preview, each screenshot and the archive have streams of their own, so a change in what
    // one of them draws leaves the others as they were.
    Random previewRandom = Random::ForStream(_options.seed, stream, "preview");
    Canvas preview(sizes.previewWidth, sizes.previewHeight);
    PicturePainter::PaintScene(preview, item.kind, previewRandom);
    PicturePainter::PaintTitle(preview, item.kind,
                               item.name[static_cast<std::size_t>(Language::English)]);
    fs::create_directories(PathOf(item.previewKey).parent_path());
    preview.Save(PathOf(item.previewKey).string());

    for (std::size_t s = 0; s < item.screenshotKeys.size(); ++s) {
        Random random = Random::ForStream(_options.seed, stream, "screenshot " + std::to_string(s));
        Canvas screenshot(sizes.screenshotWidth, sizes.screenshotHeight);
        PicturePainter::PaintScene(screenshot, item.kind, random);
        const fs::path path = PathOf(item.screenshotKeys[s]);
        fs::create_directories(path.parent_path());
        screenshot.Save(path.string(), sizes.jpegQuality);
    }

    Random archiveRandom = Random::ForStream(_options.seed, stream, "archive");
    // The preview is read back from disk, so pack_icon.png has the same bytes as icon.png; it has
    // to be saved before this step.
    WriteFile(PathOf(item.archiveKey),
              Archive(item, ReadFile(PathOf(item.previewKey)), archiveRandom));
}

void SampleBucketWriter::WriteIndex(const std::vector<SampleItem>& items) const {
    JsonWriter json;
    json.BeginArray();
    for (const SampleItem& item : items) {
        json.BeginObject()
            .Key("AddonNameFileKey")
            .String(item.nameKey)
            .Key("DescriptionKey")
            .String(item.descriptionKey)
            .Key("PreviewImageKey")
            .String(item.previewKey)
            .Key("ImageKeys")
            .BeginArray();
        for (const std::string& key : item.screenshotKeys) {
            json.String(key);
        }
        json.EndArray().Key("AddonKey").String(item.archiveKey).EndObject();
    }
    json.EndArray();
    // Only the place of the index differs: the keys in it start with kFolder in both layouts and
    // are relative to outDir.
    const fs::path path = _options.isPackaged ? _options.outDir / "objectsList.json"
                                              : _options.outDir / kFolder / "objectsList.json";
    WriteFile(path, json.Finish());
}

// Keys must stay relative, because joining an absolute path would drop outDir.
fs::path SampleBucketWriter::PathOf(const std::string& key) const {
    return _options.outDir / key;
}

}  // namespace tools::make_sample_bucket
