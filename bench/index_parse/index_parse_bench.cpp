// The catalogue index parse and shuffle against two peers on the same bytes:
//   ours      IndexParser::Parse (simdjson DOM, whole-document validation, structs) + shuffle
//   nlohmann  the same rules written with nlohmann-json (parse, structs) + shuffle
//   ceiling   simdjson's bare DOM parse of the bytes, nothing built
// for synthetic indexes of 1,000, 10,000 and 100,000 entries (five members, three to six
// screenshot keys each). Freeing the result is left out of the timing.
//
// The headline is the app's own single read of the 100,000-entry index as at start: once, first
// thing in the process (a fresh heap), BucketObjectsLoader::ReadIndex on the file: the read,
// the UTF-8 check, the parse and the shuffle, beside simdjson's bare load and parse of the same
// file; the same read with a warm heap (the median of several) beside it, and beside that the
// check of a signed pair that a start with keys configured makes before the read.
// The same cold read of a 10,000-entry index, in a child process of its own, stands before it.
// Prints "figure NAME VALUE UNIT", the cold single read at 100,000 last.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sodium.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/addon_page_data_keys.h"
#include "catalogue/bucket_objects_loader.h"
#include "catalogue/index_parser.h"
#include "catalogue/index_signature.h"
#include "catalogue/list_shuffle.h"
#include "catalogue/minisign_encoding.h"
#include "catalogue/signed_index_pair.h"

namespace {

using catalogue::AddonPageDataKeys;

// Keys shaped like the real bucket's: a folder per item, names with spaces.
std::string MakeIndex(int entries) {
    std::mt19937 random(42);
    std::string json = "[";
    for (int i = 0; i < entries; ++i) {
        std::string folder = "v12/addons/" + std::to_string(100000 + i);
        json += i ? ",\n" : "\n";
        json += "{\"AddonNameFileKey\":\"" + folder + "/addon_name.txt\",";
        json += "\"DescriptionKey\":\"" + folder + "/description.txt\",";
        json += "\"PreviewImageKey\":\"" + folder + "/icon.png\",\"ImageKeys\":[";
        int images = 3 + static_cast<int>(random() % 4);
        for (int k = 0; k < images; ++k) {
            json += (k ? ",\"" : "\"") + folder + "/scr/" + std::to_string(k) + ".png\"";
        }
        json += "],\"AddonKey\":\"" + folder + "/Item number " + std::to_string(i) + ".mcaddon\"}";
    }
    json += "\n]";
    return json;
}

const std::string& Index(int entries) {
    static std::map<int, std::string> cache;
    auto found = cache.find(entries);
    if (found == cache.end()) {
        std::string json = MakeIndex(entries);
        json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
        found = cache.emplace(entries, std::move(json)).first;
    }
    return found->second;
}

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

void ReadString(const nlohmann::json& value, catalogue::KeyStorage& storage,
                std::optional<std::string_view>& field) {
    if (value.is_null()) {
        field.reset();
    } else if (value.is_string()) {
        field = storage.Add(value.get_ref<const std::string&>());
    } else {
        throw std::runtime_error("expected a string");
    }
}

// The same rules as IndexParser, member by member.
std::vector<AddonPageDataKeys> ParseWithNlohmann(const std::string& text) {
    nlohmann::json document = nlohmann::json::parse(text);
    if (!document.is_array()) {
        throw std::runtime_error("expected an array");
    }
    std::vector<AddonPageDataKeys> entries;
    entries.reserve(document.size());
    auto storage = std::make_shared<catalogue::KeyStorage>();
    for (const auto& item : document) {
        if (!item.is_object()) {
            throw std::runtime_error("expected an object");
        }
        AddonPageDataKeys keys;
        keys.Storage = storage;
        bool hasImageKeys = false;
        for (const auto& [name, value] : item.items()) {
            if (EqualsIgnoreCase(name, "AddonNameFileKey")) {
                ReadString(value, *storage, keys.AddonNameFileKey);
            } else if (EqualsIgnoreCase(name, "DescriptionKey")) {
                ReadString(value, *storage, keys.DescriptionKey);
            } else if (EqualsIgnoreCase(name, "PreviewImageKey")) {
                ReadString(value, *storage, keys.PreviewImageKey);
            } else if (EqualsIgnoreCase(name, "AddonKey")) {
                ReadString(value, *storage, keys.AddonKey);
            } else if (EqualsIgnoreCase(name, "ImageKeys")) {
                if (!value.is_array()) {
                    throw std::runtime_error("expected an array");
                }
                keys.ImageKeys.clear();
                for (const auto& key : value) {
                    if (!key.is_string()) {
                        throw std::runtime_error("expected a string");
                    }
                    keys.ImageKeys.push_back(storage->Add(key.get_ref<const std::string&>()));
                }
                hasImageKeys = true;
            }
        }
        if (!hasImageKeys) {
            throw std::runtime_error("ImageKeys missing");
        }
        entries.push_back(std::move(keys));
    }
    return entries;
}

void Ours(benchmark::State& state) {
    const std::string& json = Index(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto entries = catalogue::IndexParser::Parse(json);
        catalogue::ListShuffle::Shuffle(entries);
        benchmark::DoNotOptimize(entries.data());
        state.PauseTiming();  // freeing the result is not part of reading the index
        entries = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

void Nlohmann(benchmark::State& state) {
    const std::string& json = Index(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto entries = ParseWithNlohmann(json);
        catalogue::ListShuffle::Shuffle(entries);
        benchmark::DoNotOptimize(entries.data());
        state.PauseTiming();
        entries = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

// The ceiling: the validating parse alone, its buffers reused between runs.
void Ceiling(benchmark::State& state) {
    const std::string& json = Index(static_cast<int>(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(json).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

BENCHMARK(Ours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Nlohmann)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ceiling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Collects MB/s per run and prints them as figures named "<prefix><kind>_<entries>".
class FigureReporter : public benchmark::ConsoleReporter {
public:
    std::string prefix;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            auto found = run.counters.find("bytes_per_second");
            if (found == run.counters.end() || run.error_occurred) {
                continue;
            }
            double megabytes = found->second.value / 1e6;
            std::string name = run.benchmark_name();  // "Ours/100000"
            size_t slash = name.find('/');
            std::string kind = name.substr(0, slash);
            std::string entries = name.substr(slash + 1);
            for (auto& c : kind) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            speeds[prefix + kind + "/" + entries] = megabytes;
            std::printf("figure index_parse_%s%s_%s %.1f MB/s\n", prefix.c_str(), kind.c_str(),
                        entries.c_str(), megabytes);
            std::fflush(stdout);
        }
    }
    std::map<std::string, double> speeds;
};

void PrintRatios(std::map<std::string, double>& s, const std::string& prefix) {
    const std::string ours = prefix + "ours/100000";
    const std::string theirs = prefix + "nlohmann/100000";
    const std::string ceiling = prefix + "ceiling/100000";
    if (s.count(ours) && s.count(theirs) && s.count(ceiling)) {
        std::printf("figure index_parse_%sfraction_of_ceiling %.2f ratio\n", prefix.c_str(),
                    s[ours] / s[ceiling]);
        std::printf("figure index_parse_%sspeedup_vs_nlohmann %.1f x\n", prefix.c_str(),
                    s[ours] / s[theirs]);
    }
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// The app's read of the index file, timed without freeing the result.
double AppRead(const std::filesystem::path& file, size_t expected = 100000) {
    const auto start = std::chrono::steady_clock::now();
    auto entries = catalogue::BucketObjectsLoader::ReadIndex(file);
    const double ms = Milliseconds(start);
    if (entries.size() != expected) {
        throw std::runtime_error("the index read gave the wrong count");
    }
    return ms;
}

// simdjson alone: the file loaded with its padding and parsed, nothing built.
double BareRead(const std::filesystem::path& file) {
    const auto start = std::chrono::steady_clock::now();
    simdjson::padded_string text;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (simdjson::padded_string::load(file.string()).get(text) || parser.parse(text).get(root)) {
        throw std::runtime_error("simdjson could not read the index");
    }
    benchmark::DoNotOptimize(root);
    return Milliseconds(start);
}

// Signs the index file as minisign does and writes the signature beside it; the public key.
catalogue::IndexPublicKey SignIndexFile(const std::filesystem::path& file) {
    catalogue::MinisignEncoding::EnsureSodium();
    catalogue::IndexPublicKey key;
    std::array<unsigned char, 64> secret{};
    crypto_sign_keypair(key.key.data(), secret.data());
    key.keyId.fill(0x42);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    catalogue::IndexSignature signature;
    signature.keyId = key.keyId;
    signature.trustedComment = "generation:1";
    const auto hash = catalogue::IndexSignature::PrehashOf(bytes);
    crypto_sign_detached(signature.signature.data(), nullptr, hash.data(), hash.size(),
                         secret.data());
    std::string global(reinterpret_cast<const char*>(signature.signature.data()), 64);
    global += signature.trustedComment;
    crypto_sign_detached(signature.globalSignature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(global.data()), global.size(),
                         secret.data());
    std::ofstream(catalogue::SignedIndexPair::SignaturePathOf(file), std::ios::binary)
        << signature.ToText();
    return key;
}

// What a start with a cached signed pair adds before the read: the pair's whole check (a pair
// without a record of its last check), or only its record and signature comment.
double SignatureCheck(const std::filesystem::path& file, const catalogue::IndexPublicKey& key) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<catalogue::IndexPublicKey> keys = {key};
    catalogue::SignedIndexPair::Check(file, catalogue::SignedIndexPair::SignaturePathOf(file), keys,
                                      std::nullopt);
    return Milliseconds(start);
}

double RecordedCheck(const std::filesystem::path& file, const catalogue::IndexPublicKey& key) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<catalogue::IndexPublicKey> keys = {key};
    if (!catalogue::SignedIndexPair::IsRecordedChecked(file) ||
        !catalogue::SignedIndexPair::TrustedGeneration(
            catalogue::SignedIndexPair::SignaturePathOf(file), keys)) {
        throw std::runtime_error("the signed pair's record was not taken");
    }
    return Milliseconds(start);
}

std::filesystem::path WriteIndexFile(int entries = 100000) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("index-parse-" + std::to_string(getpid()) + ".json");
    std::ofstream out(file, std::ios::binary);
    out << Index(entries);
    return file;
}

// The cold read (the app's, then the bare one) of an index of `entries` in a child forked
// before this process has read anything, so that its heap is as fresh as the app's at start;
// false when the child fails.
bool ColdReadInChild(int entries, double& app, double& bare) {
    int channel[2];
    if (pipe(channel) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        double times[2] = {0, 0};
        try {
            const std::filesystem::path file = WriteIndexFile(entries);
            times[0] = AppRead(file, static_cast<size_t>(entries));
            times[1] = BareRead(file);
            std::filesystem::remove(file);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "index_parse: %s\n", error.what());
            _exit(1);
        }
        const bool isSent = write(channel[1], times, sizeof times) == sizeof times;
        _exit(isSent ? 0 : 1);
    }
    close(channel[1]);
    double times[2] = {0, 0};
    const bool isRead = read(channel[0], times, sizeof times) == sizeof times;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    app = times[0];
    bare = times[1];
    return isRead && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Two rounds. Cold: glibc's defaults, under which every buffer of more than a few megabytes is
// fresh memory from the system on each run, as on the app's one parse at start (this costs us
// and simdjson more than nlohmann-json, whose many small blocks come back from the heap on every
// run after the first). Warm: freed memory stays in the heap for every peer alike, which leaves
// the cost of parsing itself; the headline ratios are the warm ones.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A 10,000-entry start's read in a child of its own, done before this process reads.
    double coldApp10k = 0;
    double coldBare10k = 0;
    if (!ColdReadInChild(10000, coldApp10k, coldBare10k)) {
        std::fprintf(stderr, "index_parse: the cold read of 10,000 entries failed\n");
        return 1;
    }
    // First, while the heap is as fresh as the app's at start.
    const std::filesystem::path file = WriteIndexFile();
    const double coldApp = AppRead(file);
    const double coldBare = BareRead(file);

    // The two parses must agree before their speeds mean anything.
    auto ours = catalogue::IndexParser::Parse(Index(1000));
    auto theirs = ParseWithNlohmann(Index(1000));
    if (ours != theirs || ours.size() != 1000) {
        std::fprintf(stderr, "index_parse: the two parses disagree\n");
        return 1;
    }
    std::printf("figure index_bytes_100000 %.1f MB\n", Index(100000).size() / 1e6);
    FigureReporter reporter;
    reporter.prefix = "cold_";
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.speeds, "cold_");

    constexpr int Large = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, Large);
    mallopt(M_TRIM_THRESHOLD, Large);
    reporter.prefix = "";
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter.speeds, "");

    std::vector<double> warmApp;
    std::vector<double> warmBare;
    std::vector<double> warmCheck;
    std::vector<double> warmRecorded;
    const catalogue::IndexPublicKey key = SignIndexFile(file);
    catalogue::SignedIndexPair::RecordChecked(file);
    for (int run = 0; run < 7; ++run) {
        warmApp.push_back(AppRead(file));
        warmBare.push_back(BareRead(file));
        warmCheck.push_back(SignatureCheck(file, key));
        warmRecorded.push_back(RecordedCheck(file, key));
    }
    std::filesystem::remove(file);
    std::filesystem::remove(catalogue::SignedIndexPair::SignaturePathOf(file));
    std::filesystem::remove(catalogue::SignedIndexPair::CheckedRecordPathOf(file));
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("figure index_read_warm_bare_ms_100000 %.1f ms\n", median(warmBare));
    std::printf("figure index_read_warm_ms_100000 %.1f ms\n", median(warmApp));
    std::printf("figure index_signature_check_warm_ms_100000 %.1f ms\n", median(warmCheck));
    std::printf("figure index_signature_check_vs_read_100000 %.2f ratio\n",
                median(warmCheck) / median(warmApp));
    std::printf("figure index_signature_recorded_check_ms_100000 %.3f ms\n", median(warmRecorded));
    std::printf("figure index_read_cold_bare_ms_10000 %.2f ms\n", coldBare10k);
    std::printf("figure index_read_cold_vs_bare_10000 %.2f ratio\n", coldApp10k / coldBare10k);
    std::printf("figure index_read_cold_ms_10000 %.2f ms\n", coldApp10k);
    std::printf("figure index_read_cold_bare_ms_100000 %.1f ms\n", coldBare);
    std::printf("figure index_read_cold_vs_bare_100000 %.2f ratio\n", coldApp / coldBare);
    std::printf("figure index_read_cold_ms_100000 %.1f ms\n", coldApp);
    return 0;
}
