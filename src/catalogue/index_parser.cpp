#include "catalogue/index_parser.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "catalogue/index_entry_reader.h"
#include "catalogue/index_parse_error.h"
#include "catalogue/json_type_name.h"
#include "catalogue/list_shuffle.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "loaders/key_path.h"

namespace catalogue {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

enum class Member { None, AddonNameFileKey, DescriptionKey, PreviewImageKey, ImageKeys, AddonKey };

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// Below this many entries one thread reads them all; above it, up to this many threads. A thread
// costs tens of microseconds to start, a few hundred entries' reading.
constexpr size_t EntriesForParallelRead = 2048;
constexpr size_t MaxParallelReads = 4;
// Entries a thread takes at a time.
constexpr size_t EntriesInARun = 256;
// The DOM of a document this large is let go on a worker: unmapping its pages takes longer than
// handing it over.
constexpr size_t BytesReleasedAside = size_t(256) << 10;

// Folds only A to Z, 'K' becoming 'k'; all other bytes, those of non-ASCII letters included, must
// match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The five names differ in length, so the length picks the only candidate.
Member Classify(std::string_view name) {
    std::string_view canonical;
    Member member = Member::None;
    // An 8-byte name such as "addonkey" can only be AddonKey, and any other 8-byte name fails the
    // comparison below. A new member as long as one of these would need a second candidate in its
    // case.
    switch (name.size()) {
        case 16:
            canonical = "AddonNameFileKey";
            member = Member::AddonNameFileKey;
            break;
        case 14:
            canonical = "DescriptionKey";
            member = Member::DescriptionKey;
            break;
        case 15:
            canonical = "PreviewImageKey";
            member = Member::PreviewImageKey;
            break;
        case 9:
            canonical = "ImageKeys";
            member = Member::ImageKeys;
            break;
        case 8:
            canonical = "AddonKey";
            member = Member::AddonKey;
            break;
        default:
            return Member::None;
    }
    return name == canonical || EqualsIgnoreCase(name, canonical) ? member : Member::None;
}

const char* MemberName(Member member) {
    switch (member) {
        case Member::AddonNameFileKey:
            return "AddonNameFileKey";
        case Member::DescriptionKey:
            return "DescriptionKey";
        case Member::PreviewImageKey:
            return "PreviewImageKey";
        case Member::ImageKeys:
            return "ImageKeys";
        case Member::AddonKey:
            return "AddonKey";
        case Member::None:
            break;
    }
    return "?";
}

[[noreturn]] void FailMember(size_t entry, Member member, const char* expected,
                             element_type found) {
    throw IndexParseError("catalogue index entry [" + std::to_string(entry) + "], member " +
                          MemberName(member) + ": expected " + expected + ", found " +
                          JsonTypeName(found));
}

void ReadString(size_t entry, Member member, element value, KeyStorage& storage,
                std::optional<std::string_view>& field) {
    element_type type = value.type();
    if (type == element_type::NULL_VALUE) {
        // Clears a value from an earlier duplicate, so "AddonKey": "a" followed by "addonkey":
        // null ends as none.
        field.reset();
        return;
    }
    if (type != element_type::STRING) {
        FailMember(entry, member, "a string or null", type);
    }
    // The field must view the text returned by the storage, not the parser's string, which does
    // not outlive ParsePadded.
    field.emplace(storage.Add(value.get_string().value_unsafe()));  // the type was tested
}

// Screenshot keys of one entry mostly differ only near their end ("…/scr/0.png", "…/scr/1.png"):
// their last eight bytes are compared first.
bool IsSameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() >= 8) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a.data() + a.size() - 8, 8);
        std::memcpy(&y, b.data() + b.size() - 8, 8);
        if (x != y) {
            return false;
        }
    }
    return a == b;
}

// False when the member is null: the entry then has no screenshots, like one without it. A key
// named again later in the list is left out: each copy would be fetched and decoded on its own,
// and two hundred copies of one picture cost the item page gigabytes.
bool ReadImageKeys(size_t entry, element value, KeyStorage& storage,
                   std::vector<std::string_view>& keys) {
    if (value.type() == element_type::NULL_VALUE) {
        keys.clear();
        return false;
    }
    if (value.type() != element_type::ARRAY) {
        FailMember(entry, Member::ImageKeys, "an array of strings", value.type());
    }
    simdjson::dom::array array = value.get_array().value_unsafe();
    keys.clear();
    keys.reserve(array.size());
    // A short list is searched as it stands; a set (one allocation per key) only for long ones.
    constexpr size_t SearchedInPlace = 16;
    std::unordered_set<std::string_view> seen;
    size_t index = 0;
    for (element key : array) {
        if (key.type() != element_type::STRING) {
            throw IndexParseError("catalogue index entry [" + std::to_string(entry) +
                                  "], member ImageKeys[" + std::to_string(index) +
                                  "]: expected a string, found " + JsonTypeName(key.type()));
        }
        std::string_view text = key.get_string().value_unsafe();  // the type was tested
        bool isNew = false;
        if (keys.size() < SearchedInPlace) {
            isNew = std::none_of(keys.begin(), keys.end(),
                                 [text](std::string_view key) { return IsSameKey(key, text); });
        } else {
            if (seen.empty()) {
                seen.insert(keys.begin(), keys.end());
            }
            isNew = seen.insert(text).second;
        }
        if (isNew) {
            keys.push_back(storage.Add(text));
        }
        ++index;
    }
    return true;
}

// Every key once, while the index is read: a refused key is logged here, once, and noted in the
// entry, so its record never points a loader at it.
// An error entry for the log, or for `deferred` when given (see IndexEntryReader::ReadMember).
void ReportError(std::vector<std::string>* deferred, std::string text) {
    if (deferred != nullptr) {
        deferred->push_back(std::move(text));
    } else {
        engine::core::Log::Error(text);
    }
}

// True only for a key that KeyPath::Check passes, decided eight bytes at a time: no control
// character, DEL or backslash, short enough for one segment, not absolute, no two dots in a row,
// and not ending like a folder. Nearly every key of an index is such a key; any other one goes
// to KeyPath::Check, which alone decides a refusal and its reason.
bool IsPlainKey(std::string_view key) {
    if (key.empty() || key.size() > loaders::KeyPath::MaxSegmentBytes || key.front() == '/' ||
        key.back() == '/' || key.back() == '.') {
        return false;
    }
    constexpr uint64_t Ones = 0x0101010101010101;
    constexpr uint64_t Lows = 0x7F7F7F7F7F7F7F7F;
    constexpr uint64_t Highs = 0x8080808080808080;
    // Some byte of x is zero, or below n (for n up to 128): non-zero then, though not exactly
    // at that byte.
    auto hasZero = [](uint64_t x) { return (x - Ones) & ~x & Highs; };
    auto hasBelow = [](uint64_t x, uint64_t n) { return (x - Ones * n) & ~x & Highs; };
    // The high bit of exactly each byte of x that is zero.
    auto zeros = [](uint64_t x) { return ~(((x & Lows) + Lows) | x | Lows); };
    uint64_t bad = 0;
    uint64_t dotBefore = 0;  // the previous word's last byte was a dot
    auto scan = [&](uint64_t word) {
        bad |= hasBelow(word, 0x20) | hasZero(word ^ (Ones * 0x7F)) | hasZero(word ^ (Ones * '\\'));
        const uint64_t dots = zeros(word ^ (Ones * '.'));  // little-endian: byte i at bits 8i
        bad |= (dots & (dots << 8)) | (dots & dotBefore);
        dotBefore = dots >> 56;  // the high bit of byte 7 becomes that of byte 0
    };
    size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, key.data() + at, 8);
        scan(word);
    }
    if (at < key.size()) {
        uint64_t word = Ones * 'a';  // the last bytes, filled up with letters
        std::memcpy(&word, key.data() + at, key.size() - at);
        scan(word);
    }
    return bad == 0;
}

void CheckKeys(size_t entry, AddonPageDataKeys& keys, std::vector<std::string>* deferred) {
    auto memberOf = [](uint32_t slot) -> std::string {
        switch (slot) {
            case AddonPageDataKeys::Name:
                return "AddonNameFileKey";
            case AddonPageDataKeys::Description:
                return "DescriptionKey";
            case AddonPageDataKeys::Preview:
                return "PreviewImageKey";
            case AddonPageDataKeys::Addon:
                return "AddonKey";
            default:
                return "ImageKeys[" + std::to_string(slot - AddonPageDataKeys::FirstImage) + "]";
        }
    };
    const auto slots = static_cast<uint32_t>(AddonPageDataKeys::FirstImage + keys.ImageKeys.size());
    for (uint32_t slot = 0; slot < slots; ++slot) {
        std::optional<std::string_view> key = keys.KeyAt(slot);
        if (!key || IsPlainKey(*key)) {
            continue;
        }
        if (auto reason = loaders::KeyPath::Check(*key)) {
            keys.RefusedSlots.push_back(slot);
            ReportError(deferred, loaders::KeyPath::RefusalMessage(*key, *reason) +
                                      " (catalogue index entry [" + std::to_string(entry) + "], " +
                                      memberOf(slot) + ")");
        }
    }
    keys.IsChecked = true;
}

// Into `keys`, a default entry in its place: a finished entry moved there costs as much again.
// `keys` is left half-read when this throws.
void ReadEntry(size_t entry, element value, const std::shared_ptr<KeyStorage>& storage,
               std::vector<std::string>* deferred, AddonPageDataKeys& keys) {
    if (value.type() != element_type::OBJECT) {
        throw IndexParseError("catalogue index entry [" + std::to_string(entry) +
                              "]: expected an object, found " + JsonTypeName(value.type()));
    }
    simdjson::dom::object object = value.get_object().value_unsafe();
    keys.Storage = storage;
    KeyStorage& text = *storage;
    bool hasImageKeys = false;
    // A member given twice (in any letter case) keeps its last value.
    for (auto field : object) {
        switch (Classify(field.key)) {
            case Member::AddonNameFileKey:
                ReadString(entry, Member::AddonNameFileKey, field.value, text,
                           keys.AddonNameFileKey);
                break;
            case Member::DescriptionKey:
                ReadString(entry, Member::DescriptionKey, field.value, text, keys.DescriptionKey);
                break;
            case Member::PreviewImageKey:
                ReadString(entry, Member::PreviewImageKey, field.value, text, keys.PreviewImageKey);
                break;
            case Member::AddonKey:
                ReadString(entry, Member::AddonKey, field.value, text, keys.AddonKey);
                break;
            case Member::ImageKeys:
                hasImageKeys = ReadImageKeys(entry, field.value, text, keys.ImageKeys);
                break;
            case Member::None:
                IndexEntryReader::ReadMember(entry, field.key, field.value, text, keys.Optional,
                                             deferred);
                break;
        }
    }
    if (!hasImageKeys) {
        // One entry without its screenshot list must not cost the user the whole catalogue.
        ReportError(deferred, "catalogue index entry [" + std::to_string(entry) +
                                  "] has no ImageKeys; it is shown without screenshots");
    }
    CheckKeys(entry, keys, deferred);
}

// `release`, when given, lets the document's text go; it is called once the DOM is built (the
// DOM keeps its own copy of every string, and a large index's text is tens of megabytes).
std::vector<AddonPageDataKeys> ParsePadded(const char* data, size_t size, bool isPadded,
                                           std::optional<uint32_t> seed,
                                           std::function<void()> release) {
    if (size >= Utf8Bom.size() && std::string_view(data, Utf8Bom.size()) == Utf8Bom) {
        data += Utf8Bom.size();
        size -= Utf8Bom.size();
    }
    auto parser = std::make_shared<simdjson::dom::parser>();
    element root;
    if (auto error = parser->parse(data, size, !isPadded).get(root)) {
        throw IndexParseError(std::string("catalogue index is not valid JSON: ") +
                              simdjson::error_message(error));
    }
    data = nullptr;
    if (root.type() != element_type::ARRAY) {
        throw IndexParseError(std::string("catalogue index: expected an array of entries, found ") +
                              JsonTypeName(root.type()));
    }
    simdjson::dom::array array = root.get_array().value_unsafe();
    std::vector<element> values;
    values.reserve(array.size());
    for (element value : array) {
        values.push_back(value);
    }
    // Each entry is read into its place (its shuffled one when shuffling, as if no entry were
    // left out); a large index in a few parts side by side, each with its own key storage, their
    // error entries written afterwards in the index's order.
    const size_t parts =
        values.size() < EntriesForParallelRead
            ? 1
            : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, MaxParallelReads);
    // The entries' memory is touched first by the threads that will read them, side by side
    // while the shuffle's places are drawn here: a fresh page costs a fault, and 100,000
    // entries are tens of megabytes of them.
    std::vector<AddonPageDataKeys> entries;
    entries.reserve(values.size());
    std::vector<std::jthread> touching;
    if (parts > 1) {
        auto* raw = reinterpret_cast<unsigned char*>(entries.data());
        const size_t bytes = values.size() * sizeof(AddonPageDataKeys);
        for (size_t part = 0; part < parts; ++part) {
            touching.emplace_back([raw, bytes, part, parts] {
                const size_t first = bytes * part / parts;
                std::memset(raw + first, 0, bytes * (part + 1) / parts - first);
            });
        }
        // The text's pages go back while this thread draws the shuffle.
        if (release) {
            touching.emplace_back(std::move(release));
        }
    } else if (release) {
        release();
    }
    std::vector<uint32_t> places;
    if (seed) {
        engine::core::Random random(*seed);
        const std::vector<uint32_t> sources = ListShuffle::Sources(values.size(), random);
        places.resize(values.size());
        for (uint32_t place = 0; place < sources.size(); ++place) {
            places[sources[place]] = place;
        }
    }
    touching.clear();
    entries.resize(values.size());
    std::vector<char> isSkipped(values.size(), 0);
    // The threads take runs of entries in turn, so that one started late reads less; each run's
    // error entries are kept apart and written afterwards in the runs' order.
    const size_t runLength = parts == 1 ? std::max<size_t>(values.size(), 1) : EntriesInARun;
    const size_t runs = (values.size() + runLength - 1) / runLength;
    std::atomic<size_t> nextRun{0};
    std::vector<std::vector<std::string>> deferred(parts == 1 ? 0 : runs);
    std::vector<std::exception_ptr> failures(parts);
    auto readRun = [&](size_t run, const std::shared_ptr<KeyStorage>& storage) {
        const size_t first = run * runLength;
        const size_t end = std::min(values.size(), first + runLength);
        std::vector<std::string>* errors = parts == 1 ? nullptr : &deferred[run];
        for (size_t index = first; index < end; ++index) {
            // The shuffled places are far apart: each entry's lines are asked for a few entries
            // ahead of their writing.
            constexpr size_t Ahead = 4;
            if (!places.empty() && index + Ahead < end) {
                const auto* next = reinterpret_cast<const char*>(&entries[places[index + Ahead]]);
                for (size_t line = 0; line < sizeof(AddonPageDataKeys); line += 64) {
                    __builtin_prefetch(next + line, 1);
                }
            }
            // One broken entry must not cost the user the whole catalogue: it alone is left out.
            try {
                ReadEntry(index, values[index], storage, errors,
                          entries[places.empty() ? index : places[index]]);
            } catch (const IndexParseError& error) {
                isSkipped[index] = 1;
                ReportError(errors, std::string(error.what()) + "; the entry is skipped");
            }
        }
    };
    auto readPart = [&](size_t part) {
        try {
            // Room for a fair share twice over; a thread that reads more gets more blocks.
            auto storage = std::make_shared<KeyStorage>(parts == 1 ? size : size / parts * 2);
            for (size_t run = nextRun++; run < runs; run = nextRun++) {
                readRun(run, storage);
            }
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (size_t part = 1; part < parts; ++part) {
        helpers.emplace_back(readPart, part);
    }
    readPart(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // The entries hold copies of what they need. The DOM of a large index is megabytes whose
    // unmapping the caller need not wait for: a worker lets it go.
    if (size >= BytesReleasedAside) {
        engine::core::WorkerPool::Instance().Enqueue(
            [held = std::move(parser)]() mutable { held.reset(); });
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    for (const std::vector<std::string>& texts : deferred) {
        for (const std::string& text : texts) {
            engine::core::Log::Error(text);
        }
    }
    const bool isAnySkipped = std::find(isSkipped.begin(), isSkipped.end(), 1) != isSkipped.end();
    if (!places.empty()) {
        if (!isAnySkipped) {
            return entries;
        }
        // The shuffle is of the entries kept: back to the document's order, then as below.
        std::vector<AddonPageDataKeys> inOrder(entries.size());
        for (size_t index = 0; index < entries.size(); ++index) {
            inOrder[index] = std::move(entries[places[index]]);
        }
        entries = std::move(inOrder);
    }
    size_t kept = 0;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (!isSkipped[index]) {
            if (kept != index) {
                entries[kept] = std::move(entries[index]);
            }
            ++kept;
        }
    }
    entries.resize(kept);
    if (seed) {
        engine::core::Random random(*seed);
        ListShuffle::Shuffle(entries, random);
    }
    return entries;
}

}  // namespace

std::vector<AddonPageDataKeys> IndexParser::Parse(const std::string& json) {
    bool isPadded = json.capacity() >= json.size() + simdjson::SIMDJSON_PADDING;
    return ParsePadded(json.data(), json.size(), isPadded, std::nullopt, nullptr);
}

std::vector<AddonPageDataKeys> IndexParser::ParseShuffled(std::string json, uint32_t seed) {
    bool isPadded = json.capacity() >= json.size() + simdjson::SIMDJSON_PADDING;
    const char* data = json.data();
    const size_t size = json.size();
    return ParsePadded(data, size, isPadded, seed, [&json] { std::string().swap(json); });
}

std::vector<AddonPageDataKeys> IndexParser::ParseShuffled(std::string_view json, bool isPadded,
                                                          uint32_t seed,
                                                          std::function<void()> release) {
    return ParsePadded(json.data(), json.size(), isPadded, seed, std::move(release));
}

}  // namespace catalogue
