// make-sample-bucket: writes a sample content bucket for the app (see README.md beside this file).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "content_kind.h"
#include "sample_bucket_writer.h"

namespace msb = tools::make_sample_bucket;

namespace {

// Kept apart from the status 1 that main returns when the image library or the writing fails, so a
// script can tell a bad command line from a failed run.
constexpr int kUsageError = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: make-sample-bucket --out DIR [--items N] [--seed S] [--packaged | --source]\n"
           "\n"
           "Writes a sample content bucket: DIR/v12/objectsList.json and per item\n"
           "v12/<kind>/<slug>/addon_name.txt, description.txt, icon.png, scr/<n>.jpg and the\n"
           "downloadable archive. The same seed always gives the same bucket. It is written\n"
           "by addon-bucket's writer: only files whose bytes changed are rewritten, and files\n"
           "under DIR/v12 that the bucket no longer names are removed.\n"
           "\n"
           "  --out DIR     the bucket's root folder; DIR/v12 is brought up to date\n"
           "  --items N     number of items, 0 to 100000 (default 64; 6 with --packaged)\n"
           "  --seed S      seed of the generator, a whole number (default 12)\n"
           "  --packaged    the small set packaged with the app: objectsList.json at DIR's\n"
           "                root, small pictures, at most two screenshots per item\n"
           "  --source      the same items as a source tree for 'addon-bucket build DIR OUT':\n"
           "                DIR/<item>/name.json, description.json, preview.png,\n"
           "                screenshots/<n>.jpg, item.json and the item's file; no index\n"
           "  --threads N   worker threads (default: one per processor)\n"
           "  --help        this text\n"
           "\n"
           "Downloadable archives (ZIP files) by content kind:\n";
    // Rows come from the same table the writer uses, so a new kind shows up here by itself. resize
    // pads with blanks but would also cut a longer text: ".shaderpack" has 11 characters and gets
    // 2 blanks in its 13-wide column.
    for (const msb::ContentKindInfo& info : msb::kContentKinds) {
        std::string folder(info.folder);
        folder.resize(9, ' ');
        std::string extension(info.extension);
        extension.resize(13, ' ');
        out << "  " << folder << extension << info.mimeType << "\n";
    }
}

// std::exit ends the process without unwinding main. That costs nothing here because arguments are
// parsed before IMG_Init, and [[noreturn]] lets callers such as ParseNumber carry on as if the
// value were good.
[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "make-sample-bucket: " << message << "\n"
              << "Try 'make-sample-bucket --help'.\n";
    std::exit(kUsageError);
}

// from_chars ignores the locale and skips no blanks, so " 5" and "+5" are refused. T decides the
// range: "-1" parses as an int but not as the unsigned seed, and a number too large for T ends in
// the same message.
template <typename T>
T ParseNumber(std::string_view option, std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check catches trailing characters: for "12x" parsing succeeds with 12 but stops at
    // the x.
    if (error != std::errc() || end != text.data() + text.size()) {
        Fail(std::string(option) + " needs a whole number, not '" + std::string(text) + "'");
    }
    return value;
}

msb::SampleBucketOptions ParseArguments(int argc, char** argv) {
    msb::SampleBucketOptions options;
    std::optional<int> items;
    bool hasOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Captures i by reference and moves it on, so the loop does not read the value again as an
        // option. The next argument is taken as it stands, which is how "--items -1" reaches the
        // range check below.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                Fail(std::string(arg) + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            std::exit(0);
        } else if (arg == "--out") {
            // An empty DIR counts as none, so it ends in the "required" message below.
            options.outDir = std::string(value());
            hasOut = !options.outDir.empty();
        } else if (arg == "--items") {
            items = ParseNumber<int>(arg, value());
        } else if (arg == "--seed") {
            options.seed = ParseNumber<std::uint64_t>(arg, value());
        } else if (arg == "--threads") {
            options.threadCount = ParseNumber<int>(arg, value());
        } else if (arg == "--packaged") {
            options.isPackaged = true;
        } else if (arg == "--source") {
            options.isSourceTree = true;
        } else {
            Fail("unknown option '" + std::string(arg) + "'");
        }
    }
    if (!hasOut) {
        Fail("--out DIR is required");
    }
    if (options.isPackaged && options.isSourceTree) {
        Fail("--packaged and --source do not go together");
    }
    // Settled only after the loop, because --packaged may follow --items or come without it. An
    // explicit 0 stays 0; only an absent option takes the default.
    options.itemCount = items.value_or(options.isPackaged ? 6 : 64);
    // SampleBucketWriter checks the same range, but its exception would end with status 1 and
    // without the hint at --help.
    if (options.itemCount < 0 || options.itemCount > msb::SampleBucketWriter::kMaxItems) {
        Fail("--items must be between 0 and " + std::to_string(msb::SampleBucketWriter::kMaxItems));
    }
    if (options.threadCount < 0) {
        Fail("--threads must not be negative");
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const msb::SampleBucketOptions options = ParseArguments(argc, argv);
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns the formats it has ready, so both bits must be present; PNG alone is a
    // failure. Checking here stops the run before any file is written.
    if ((IMG_Init(wanted) & wanted) != wanted) {
        std::cerr << "make-sample-bucket: cannot start the PNG and JPEG writers: " << IMG_GetError()
                  << "\n";
        return 1;
    }
    int status = 0;
    try {
        const auto started = std::chrono::steady_clock::now();
        const msb::SampleBucketSummary summary = msb::SampleBucketWriter(options).Write();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        // Indexed by the value of ContentKind, so the four counters must follow the enum's order,
        // as must the words in the message below.
        int perKind[4] = {};
        for (const msb::SampleItem& item : summary.items) {
            ++perKind[static_cast<int>(item.kind)];
        }
        std::printf(
            "wrote %zu items (%d addons, %d worlds, %d skins, %d shaders), %.1f MB, to %s "
            "in %.2f s (files: %zu written, %zu unchanged, %zu removed)\n",
            summary.items.size(), perKind[0], perKind[1], perKind[2], perKind[3],
            static_cast<double>(summary.totalBytes) / 1e6, options.outDir.c_str(), elapsed.count(),
            summary.counts.written, summary.counts.unchanged, summary.counts.removed);
    } catch (const std::exception& error) {
        // Failures in worker threads arrive here too, since Write rethrows the first of them on
        // this thread.
        std::cerr << "make-sample-bucket: " << error.what() << "\n";
        status = 1;
    }
    // Reached after success and after a caught failure alike; Write has joined its workers by
    // then, so no picture is still being encoded.
    IMG_Quit();
    return status;
}
