/*
 * Plans a seeded set of sample items, then paints and writes them through one shared BucketWriter
 * from several threads. Plan fixes the texts and file keys first, on the calling thread; WriteItem
 * turns one planned item into files and returns its index entry. Each entry lands in its item's
 * slot, so the index follows plan order whichever thread finishes first. An item's draws come from
 * streams keyed by seed, index and purpose, so a change in one picture does not shift another. The
 * index and the removal of stale files must wait until the items are done.
 */
#include "sample_bucket_writer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bucket_writer/index_json.h"
#include "bucket_writer/json_writer.h"
#include "bucket_writer/sha256.h"
#include "canvas.h"
#include "item_text_generator.h"
#include "picture_painter.h"
#include "random.h"
#include "zip_writer.h"

namespace tools::make_sample_bucket {

namespace fs = std::filesystem;
using bucket_writer::BucketWriter;
using bucket_writer::JsonWriter;
using bucket_writer::Precompress;

namespace {

// One set of limits per output size. The constants below fill it by position, so the order of the
// fields matters.
struct PictureSizes {
    int previewWidth;
    int previewHeight;
    int screenshotWidth;
    int screenshotHeight;
    // Upper end of the draw in Plan, not a fixed number of screenshots.
    int maxScreenshots;
    // Used for screenshots only; previews are saved as PNG.
    int jpegQuality;
};

constexpr PictureSizes kBucketSizes = {480, 270, 1280, 720, 6, 85};
// Same 16:9 shape as the set above, with screenshots at half the width and height, thus a quarter
// of the pixels.
constexpr PictureSizes kPackagedSizes = {320, 180, 640, 360, 2, 72};

// Binary mode matters because the bytes are a PNG that goes into the archive unchanged; text mode
// would alter line ends on some platforms.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pairs each text with the number the app reads, in kLanguages order. Russian, for instance, sits
// at index 1 of the array and goes out with id 30.
std::vector<bucket_writer::LocalizedItem> Localized(const LocalizedText& text) {
    std::vector<bucket_writer::LocalizedItem> list;
    for (Language language : kLanguages) {
        list.push_back({LanguageIdOf(language), text[static_cast<std::size_t>(language)]});
    }
    return list;
}

// A day between 2023-01-01 and the end of 2024, drawn from the item's own stream.
std::string UpdatedDate(Random& random) {
    using namespace std::chrono;
    // Int includes both ends, giving 731 days: 365 in 2023 and 366 in the leap year 2024. A draw
    // of 0 is 2023-01-01, 365 is 2024-01-01 and 730 is 2024-12-31.
    const year_month_day day{sys_days{2023y / January / 1} + days{random.Int(0, 730)}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// A stable identifier in the shape of a UUID, drawn from the item's own stream.
std::string PackId(Random& random) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // A dash goes in before digits 8, 12, 16 and 20, which gives groups of 8, 4, 4, 4 and 12:
        // 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id += '-';
        }
        id += hex[random.Int(0, 15)];
    }
    return id;
}

// Builds the downloadable file in memory: a manifest, a readme in English and the item's preview
// as its icon. The caller can then measure and hash the same bytes it stores.
std::string Archive(const SampleItem& item, const std::string& previewBytes, Random& random) {
    const ContentKindInfo& info = InfoOf(item.kind);
    const std::string& english = item.name[static_cast<std::size_t>(Language::English)];
    JsonWriter manifest;
    // The chain runs in order, so the id takes its 32 draws before the version takes one. Swapping
    // those members would change both for a given seed.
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
    // Item 2 has no versions text: its readme leaves the line out, while its manifest keeps the
    // member with an empty string.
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

// The parameter has been moved from by the time the body runs, so the checks must read _options.
// They hold for callers that do not come through the command line as well.
SampleBucketWriter::SampleBucketWriter(SampleBucketOptions options) : _options(std::move(options)) {
    if (_options.itemCount < 0 || _options.itemCount > kMaxItems) {
        throw std::invalid_argument("item count must be between 0 and " +
                                    std::to_string(kMaxItems));
    }
    if (_options.outDir.empty()) {
        throw std::invalid_argument("no output folder");
    }
}

// Touches no files and depends on the options alone, so the same options give the same plan.
std::vector<SampleItem> SampleBucketWriter::Plan() const {
    const ItemTextGenerator text(_options.seed);
    const PictureSizes& sizes = _options.isPackaged ? kPackagedSizes : kBucketSizes;
    std::vector<SampleItem> items;
    // Needed for the source tree only, where items of all kinds share one level and two kinds may
    // give the same slug.
    std::set<std::string> folders;
    for (int i = 0; i < _options.itemCount; ++i) {
        // A stream per item keeps the earlier items as they were when itemCount grows.
        Random random = Random::ForStream(_options.seed, static_cast<std::uint64_t>(i), "plan");
        SampleItem item;
        item.index = i;
        // Kinds take turns, and the quotient counts within the kind: item 5 has 5 % 4 = 1, a
        // world, and 5 / 4 = 1, the second world.
        item.kind = kContentKinds[static_cast<std::size_t>(i) % kContentKinds.size()].kind;
        item.name = text.Name(item.kind, i / static_cast<int>(kContentKinds.size()));
        item.description =
            text.Description(item.kind, item.name, random,
                             i == 0 ? DescriptionLength::Long : DescriptionLength::Short);
        item.versions = i == 2 ? "" : text.Versions(random);
        const ContentKindInfo& info = InfoOf(item.kind);
        const std::string slug =
            ItemTextGenerator::Slug(item.name[static_cast<std::size_t>(Language::English)]);
        // The last draw from the plan stream, so the smaller limit of the packaged set changes no
        // text. Item 1 skips it to have no screenshots.
        const int screenshots = i == 1 ? 0 : random.Int(1, sizes.maxScreenshots);
        if (_options.isSourceTree) {
            // One folder per item, named by its slug (made unique across the kinds).
            std::string folder = slug;
            while (!folders.insert(folder).second) {
                folder = slug + "-" + std::to_string(i);
            }
            item.nameKey = folder + "/name.json";
            item.descriptionKey = folder + "/description.json";
            item.previewKey = folder + "/preview.png";
            for (int s = 0; s < screenshots; ++s) {
                item.screenshotKeys.push_back(folder + "/screenshots/" + std::to_string(s) +
                                              ".jpg");
            }
            // The file keeps the plain slug even where the folder's name got a number.
            item.archiveKey = folder + "/" + slug + std::string(info.extension);
            items.push_back(std::move(item));
            continue;
        }
        // The kind's folder is part of the key, so equal slugs of two kinds do not meet here.
        const std::string folder =
            std::string(kFolder) + "/" + std::string(info.folder) + "/" + slug;
        item.nameKey = folder + "/addon_name.txt";
        item.descriptionKey = folder + "/description.txt";
        item.previewKey = folder + "/icon.png";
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
    BucketWriter writer(_options.outDir);
    // Sized before the threads start: each one assigns only the elements it has claimed, so no
    // lock is needed and nothing is reallocated.
    std::vector<bucket_writer::BucketEntry> entries(summary.items.size());

    // Items are independent (each has its own random streams), so they are made in parallel
    // and the bucket is still the same for a seed.
    std::atomic<std::size_t> next = 0;
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        // next++ hands each index to exactly one thread. A thread stops when the number it gets is
        // past the last item, so slow items do not hold up the others.
        for (std::size_t i = next++; i < summary.items.size(); i = next++) {
            try {
                entries[i] = WriteItem(writer, summary.items[i]);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                // Only the first failure is kept. Catching it here is essential, because an
                // exception that leaves a std::thread's function ends the process.
                if (!failure) {
                    failure = std::current_exception();
                }
                // Makes the other threads stop after the item they are on, as their next claim is
                // already past the end.
                next = summary.items.size();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown. The cap of 16 applies to this
    // default only; a count given in the options is used as it is.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = _options.threadCount > 0 ? static_cast<unsigned>(_options.threadCount)
                                                      : std::min(hardware, 16u);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: with 4 threads, three go into the pool and
    // the fourth is this one.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // After the joins, failure and entries can be read without the lock.
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        // Leaves before the index is put and stale files are removed, so a failed run does
        // neither; item files already written stay.
        std::rethrow_exception(failure);
    }
    if (_options.isSourceTree) {
        // addon-bucket build makes the index; the tree is the author's, so nothing is removed.
        summary.counts = writer.Counts();
        // Walks the folders of the planned items only, so other content of outDir is not counted.
        for (const SampleItem& item : summary.items) {
            const fs::path folder = (_options.outDir / item.nameKey).parent_path();
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
                if (entry.is_regular_file()) {
                    summary.totalBytes += entry.file_size();
                }
            }
        }
        return summary;
    }
    // The packaged set's index sits at the root of the asset folder; no CDN serves it.
    if (_options.isPackaged) {
        writer.PutIndex("objectsList.json", entries, Precompress::None);
    } else {
        writer.PutIndex(std::string(kFolder) + "/objectsList.json", entries, Precompress::Gzip);
    }
    // The index's signature is made by addon-bucket sign afterwards, which raises the
    // generation from the one kept here.
    writer.KeepExisting(std::string(kFolder) + "/objectsList.json.minisig");
    // Must follow every put and the KeepExisting call above: whatever has not been named by then
    // counts as stale. The counts are read afterwards so that they include the removals.
    writer.RemoveStale(kFolder);
    summary.counts = writer.Counts();

    // Measures what is on disk, unchanged files and gzip copies included. The packaged index lies
    // outside this folder and does not add to the sum.
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(_options.outDir / kFolder)) {
        if (entry.is_regular_file()) {
            summary.totalBytes += entry.file_size();
        }
    }
    return summary;
}

// Runs on several threads at once: the writer is shared, while canvases, random streams and the
// entry are local to the call.
bucket_writer::BucketEntry SampleBucketWriter::WriteItem(BucketWriter& writer,
                                                         const SampleItem& item) const {
    const PictureSizes& sizes = _options.isPackaged ? kPackagedSizes : kBucketSizes;
    // Applies to the name and description files; only the full bucket asks for gzip copies of
    // them.
    const Precompress texts =
        _options.isPackaged || _options.isSourceTree ? Precompress::None : Precompress::Gzip;
    const auto stream = static_cast<std::uint64_t>(item.index);
    bucket_writer::BucketEntry entry;
    entry.nameKey = item.nameKey;
    entry.descriptionKey = item.descriptionKey;
    entry.previewKey = item.previewKey;
    entry.imageKeys = item.screenshotKeys;
    entry.addonKey = item.archiveKey;
    entry.kind = std::string(InfoOf(item.kind).label);
    entry.names = Localized(item.name);
    Random updatedRandom = Random::ForStream(_options.seed, stream, "updated");
    entry.updated = UpdatedDate(updatedRandom);

    writer.PutBytes(item.nameKey, bucket_writer::IndexJson::NameFile(entry.names), texts);
    // With no index in this mode, item.json carries the kind and the date. Both are read back from
    // the entry, so they must be set above this point.
    if (_options.isSourceTree) {
        JsonWriter about;
        about.BeginObject()
            .Key("Kind")
            .String(*entry.kind)
            .Key("Updated")
            .String(*entry.updated)
            .EndObject();
        const std::string folder = fs::path(item.nameKey).parent_path().string();
        writer.PutBytes(folder + "/item.json", about.Finish(), Precompress::None);
    }
    writer.PutBytes(
        item.descriptionKey,
        bucket_writer::IndexJson::DescriptionFile(Localized(item.description), item.versions),
        texts);

    Random previewRandom = Random::ForStream(_options.seed, stream, "preview");
    Canvas preview(sizes.previewWidth, sizes.previewHeight);
    PicturePainter::PaintScene(preview, item.kind, previewRandom);
    // Painted after the scene so that the plate lies on top. The English name is used because
    // BlockFont has Latin capitals but no Cyrillic, and the title takes no random draws.
    PicturePainter::PaintTitle(preview, item.kind,
                               item.name[static_cast<std::size_t>(Language::English)]);
    // Canvas saves to a path, not to memory, so the picture goes through a temporary file that the
    // writer then takes over.
    const fs::path previewFile = writer.TemporaryPathFor(item.previewKey);
    preview.Save(previewFile.string());
    // Read before the commit, while the picture is still at its temporary path; the archive below
    // needs these bytes.
    const std::string previewBytes = ReadFile(previewFile);
    writer.CommitTemporary(item.previewKey, previewFile);

    for (std::size_t s = 0; s < item.screenshotKeys.size(); ++s) {
        // The number is part of the purpose, so a further screenshot leaves the earlier ones as
        // they were.
        Random random = Random::ForStream(_options.seed, stream, "screenshot " + std::to_string(s));
        Canvas screenshot(sizes.screenshotWidth, sizes.screenshotHeight);
        PicturePainter::PaintScene(screenshot, item.kind, random);
        const fs::path file = writer.TemporaryPathFor(item.screenshotKeys[s]);
        screenshot.Save(file.string(), sizes.jpegQuality);
        writer.CommitTemporary(item.screenshotKeys[s], file);
    }

    Random archiveRandom = Random::ForStream(_options.seed, stream, "archive");
    const std::string archive = Archive(item, previewBytes, archiveRandom);
    writer.PutBytes(item.archiveKey, archive);
    // Size and hash come from the very bytes handed to the writer, so the index entry agrees with
    // the archive.
    entry.addonSize = archive.size();
    entry.addonSha256 = bucket_writer::Sha256::OfBytes(archive);
    return entry;
}

}  // namespace tools::make_sample_bucket
