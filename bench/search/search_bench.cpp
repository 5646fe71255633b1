// In-app search over 100,000 items with names in four languages from the sample generator.
//   build      SearchIndex::Build into a fresh database file, as the app does on a worker
//   keystroke  a typed query of 1 to 12 letters (a typo in each word of 5 letters or more), one
//              keystroke at a time: the query goes to a worker (SearchIndex::QueryAsync's road)
//              and the time runs until its ranked items are back
//   peer       one plain pass over every name looking for the lower-cased text (no folding,
//              no typos, no ranking): what a scan costs before it does any of the work
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/search_database.h"
#include "catalogue/search_index.h"
#include "engine/core/worker_pool.h"
#include "item_text_generator.h"
#include "random.h"

namespace {

namespace sample = tools::make_sample_bucket;
using catalogue::AddonPageDataKeys;
using Clock = std::chrono::steady_clock;

constexpr size_t ItemCount = 100000;
// At 12 letters a query this gives about 3,600 keystrokes, which leaves some 36 samples above the
// 99th percentile.
constexpr size_t TypedQueries = 300;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Sorts its own copy, so the caller's samples keep their order. The index is share times the
// count, cut to a whole number and capped at the last element: share 0.5 of 4 values picks index
// 2, the upper of the middle two. The vector must hold at least one value.
double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

// Fills `names` in step with the entries, item by item and in the order of kLanguages. main relies
// on that layout when it finds a name at item * 4 + language.
std::vector<AddonPageDataKeys> Entries(std::vector<std::string>& names) {
    sample::ItemTextGenerator generator(12);
    auto storage = std::make_shared<catalogue::KeyStorage>(ItemCount * 160);
    std::vector<AddonPageDataKeys> entries(ItemCount);
    constexpr catalogue::ContentKind kinds[] = {
        catalogue::ContentKind::Addon, catalogue::ContentKind::World, catalogue::ContentKind::Skin,
        catalogue::ContentKind::Shader};
    for (size_t i = 0; i < ItemCount; ++i) {
        // Kinds take turns while the number within a kind grows every fourth item: item 9 gets
        // kind 1, number 2.
        const auto kind = static_cast<sample::ContentKind>(i % 4);
        const sample::LocalizedText text = generator.Name(kind, static_cast<int>(i / 4));
        auto& entry = entries[i].Optional;
        entry.Kind = kinds[i % 4];
        // 7919 shares no factor with 100000, so the remainder takes each value from 0 to 99999
        // exactly once. Every item gets its own minute, in scattered order: item 1 lands on minute
        // 7919, item 13 on minute 2947.
        entry.Updated = 1700000000 + static_cast<int64_t>(i * 7919 % 100000) * 60;
        for (sample::Language language : sample::kLanguages) {
            const std::string& name = text[static_cast<size_t>(language)];
            entry.Names.push_back(
                {static_cast<localization::LanguageId>(sample::LanguageIdOf(language)),
                 storage->Add(name)});
            names.push_back(name);
        }
        // All entries share one storage, which is local to this function until it is handed to
        // them here.
        entries[i].Storage = storage;
    }
    return entries;
}

// The UTF-8 text's first `letters` code points.
std::string Head(const std::string& text, size_t letters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point and are skipped before the count is
        // touched. The cut falls on the first byte of the code point after the last one wanted, so
        // no letter is split; shorter text comes back whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == letters) {
            return text.substr(0, i);
        }
    }
    return text;
}

// Gives one string per code point, so that typos and keystrokes work on whole letters rather than
// bytes. The text must not begin with a continuation byte, since there would be no letter yet to
// append it to.
std::vector<std::string> SplitLetters(const std::string& text) {
    std::vector<std::string> letters;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            letters.emplace_back();
        }
        letters.back().push_back(text[i]);
    }
    return letters;
}

// One wrong, missing, extra or swapped letter inside each word of 5 letters or more.
std::string WithTypos(const std::string& text, sample::Random& random) {
    std::vector<std::string> letters = SplitLetters(text);
    std::string out;
    size_t start = 0;
    auto flush = [&](size_t end) {
        std::vector<std::string> word(letters.begin() + start, letters.begin() + end);
        if (word.size() >= 5) {
            // Keeps off both ends: a 5-letter word gets a position from 1 to 3. The first letter
            // therefore stays as it was, and the swap below has a right-hand neighbour.
            const size_t at = static_cast<size_t>(random.Int(1, static_cast<int>(word.size()) - 2));
            switch (random.Int(0, 3)) {
                case 0:
                    // An x becomes q, so the replacement always differs from the letter it
                    // replaces.
                    word[at] = word[at] == "x" ? "q" : "x";
                    break;
                case 1:
                    word.erase(word.begin() + static_cast<long>(at));
                    break;
                case 2:
                    word.insert(word.begin() + static_cast<long>(at), word[at]);
                    break;
                default:
                    std::swap(word[at], word[at + 1]);
                    break;
            }
        }
        for (const auto& letter : word) {
            out += letter;
        }
    };
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == " ") {
            flush(i);
            out += " ";
            start = i + 1;
        }
    }
    // No space follows the last word, so the loop has not written it out yet.
    flush(letters.size());
    return out;
}

// Changes only ASCII capitals. Bytes of multi-byte letters pass through untouched, so the text
// stays valid UTF-8 but an accented capital keeps its case.
std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower;
}

}  // namespace

int main() {
    std::vector<std::string> names;
    const std::vector<AddonPageDataKeys> entries = Entries(names);
    const auto folder =
        std::filesystem::temp_directory_path() / ("search-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto path = folder / catalogue::SearchDatabase::FileName;

    auto buildStart = Clock::now();
    std::shared_ptr<catalogue::SearchIndex> index = catalogue::SearchIndex::Build(entries, path);
    const double buildSeconds = Milliseconds(Clock::now() - buildStart) / 1000;
    auto reuseStart = Clock::now();
    // The same entries and path again, now that the first build has run, timed as the reuse
    // figure. The queries below use the first index.
    auto reused = catalogue::SearchIndex::Build(entries, path);
    const double reuseSeconds = Milliseconds(Clock::now() - reuseStart) / 1000;
    reused.reset();

    // The fixed seed repeats the same items, languages and typos on every run, which keeps figures
    // comparable.
    sample::Random random(7);
    sample::ItemTextGenerator generator(12);
    std::vector<double> keystrokes;
    std::vector<double> scans;
    size_t typed = 0;
    size_t resultCount = 0;
    for (size_t q = 0; q < TypedQueries; ++q) {
        const size_t item = static_cast<size_t>(random.Int(0, ItemCount - 1));
        const size_t language = static_cast<size_t>(random.Int(0, 3));
        const std::string target = Head(names[item * 4 + language], 12);
        const std::string text = WithTypos(target, random);
        const std::vector<std::string> letters = SplitLetters(text);
        catalogue::SearchQuery query;
        // Drawn separately from the language of the typed name, so the two may differ.
        query.Language = static_cast<localization::LanguageId>(
            sample::LanguageIdOf(sample::kLanguages[static_cast<size_t>(random.Int(0, 3))]));
        std::vector<uint32_t> last;
        for (size_t length = 1; length <= letters.size(); ++length) {
            query.Text.clear();
            for (size_t l = 0; l < length; ++l) {
                query.Text += letters[l];
            }
            auto start = Clock::now();
            std::promise<std::vector<uint32_t>> result;
            engine::core::WorkerPool::Instance().Enqueue(
                [&] { result.set_value(index->Query(query)); });
            // Blocks until the worker has delivered, so the query text is not changed while it is
            // being read. The time covers the handover to the worker and back as well as the
            // search.
            last = result.get_future().get();
            keystrokes.push_back(Milliseconds(Clock::now() - start));
            resultCount += last.size();
            // Scans only at lengths 4, 8, 12 and so on, with the text typed so far.
            if (length % 4 == 0) {
                const std::string needle = Lower(query.Text);
                auto scanStart = Clock::now();
                size_t hits = 0;
                for (const std::string& name : names) {
                    hits += Lower(name).find(needle) != std::string::npos ? 1 : 0;
                }
                scans.push_back(Milliseconds(Clock::now() - scanStart));
                resultCount += hits;
            }
        }
        ++typed;
    }
    std::filesystem::remove_all(folder);
    std::printf("# %zu keystrokes of %zu typed queries; %zu results in all\n", keystrokes.size(),
                typed, resultCount);
    std::printf("figure search_index_reuse_100k_s %.3f s\n", reuseSeconds);
    std::printf("figure search_plain_scan_p50_ms %.2f ms\n", Percentile(scans, 0.5));
    std::printf("figure search_keystroke_p50_ms %.2f ms\n", Percentile(keystrokes, 0.5));
    std::printf("figure search_index_build_100k_s %.3f s\n", buildSeconds);
    std::printf("figure search_keystroke_p99_ms %.2f ms\n", Percentile(keystrokes, 0.99));
    return 0;
}
